// Asks for x in a custom scale 1:x, and for a name to keep it under.
#pragma once

#include "measure/measure.h"
#include "window/UserScales.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLocale>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;

class CustomScaleDialog final : public QDialog {
    Q_OBJECT

public:
    // Offers `ratio`, written in the locale; reads what is typed in `format`
    // (the locale's separators) and refuses anything outside
    // measure::kMinRatio to measure::kMaxRatio, saying what it accepts.
    CustomScaleDialog(const QLocale& locale, measure::NumberFormat format, double ratio,
                      QWidget* parent);

    // The ratio taken, once the dialog was accepted.
    double ratio() const noexcept { return ratio_; }

    // The scales kept already: a name typed under "Keep as:" is refused when
    // one of them or a preset has it, or when kMaxUserScales are kept.
    void setKept(std::vector<UserScale> kept) { kept_ = std::move(kept); }

    // The name typed under "Keep as:", cleaned (cleanScaleName), once the
    // dialog was accepted; empty when the ratio is used but not kept.
    const QString& keptName() const noexcept { return keptName_; }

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
    QLineEdit* name_;
    QLabel* accepted_;
    std::vector<UserScale> kept_;
    double ratio_ = 0;
    QString keptName_;
};
