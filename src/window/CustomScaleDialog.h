// Asks for x in a custom scale 1:x.
#pragma once

#include "measure/measure.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLocale>

#include <optional>

class QLabel;
class QLineEdit;

class CustomScaleDialog final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CustomScaleDialog)

public:
    // Offers `ratio`, written in the locale; reads what is typed in `format`
    // (the locale's separators) and refuses anything outside
    // measure::kMinRatio to measure::kMaxRatio, saying what it accepts.
    CustomScaleDialog(const QLocale& locale, measure::NumberFormat format, double ratio,
                      QWidget* parent);

    // The ratio taken, once the dialog was accepted.
    double ratio() const noexcept { return ratio_; }

    // The ratio in a typed text: "87", "87.1", "1:87" or "1/87", read in
    // `format`, when it lies from measure::kMinRatio to measure::kMaxRatio;
    // nothing otherwise.
    static std::optional<double> readRatio(const QString& typed,
                                           const measure::NumberFormat& format);

private:
    QString acceptedText() const;
    void tryAccept();

    QLocale locale_;
    measure::NumberFormat format_;
    QLineEdit* input_;
    QLabel* accepted_;
    double ratio_ = 0;
};
