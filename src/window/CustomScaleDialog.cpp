#include "window/CustomScaleDialog.h"

#include "window/Scale.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

CustomScaleDialog::CustomScaleDialog(const QLocale& locale, measure::NumberFormat format,
                                     double ratio, QWidget* parent)
    : QDialog(parent), locale_(locale), format_(std::move(format)) {
    setWindowTitle(tr("Custom Scale"));
    auto* prompt = new QLabel(tr("Scale 1:"), this);
    input_ = new QLineEdit(locale.toString(ratio, 'g', 17), this);
    input_->setAccessibleName(tr("Ratio"));
    input_->selectAll();
    prompt->setBuddy(input_);
    accepted_ = new QLabel(acceptedText(), this);
    accepted_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomScaleDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(input_);
    layout->addWidget(accepted_);
    layout->addWidget(buttons);
}

QString CustomScaleDialog::acceptedText() const {
    return tr("A number from %1 to %2, decimals allowed, such as %3.")
        .arg(locale_.toString(measure::kMinRatio), locale_.toString(measure::kMaxRatio),
             locale_.toString(20.3));
}

void CustomScaleDialog::tryAccept() {
    const double ratio = measure::readMeasure(input_->text().toStdString(), format_);
    if (!isRatioInRange(ratio)) {
        accepted_->setText(tr("\"%1\" is not a scale. ").arg(input_->text()) + acceptedText());
        input_->selectAll();
        input_->setFocus(Qt::OtherFocusReason);
        return;
    }
    ratio_ = ratio;
    accept();
}
