/*
 * Asks for a custom ratio and an optional name to keep it under. The constructor offers the
 * current ratio written in the locale; OK runs tryAccept, which reads the ratio, then checks the
 * name against the kept scales and the presets. A failure shows its reason in the message label,
 * grows the dialog and returns focus to the field at fault; a success stores ratio_ and keptName_
 * and accepts. setKept must come before the dialog runs for the name checks to see the kept
 * scales.
 */
#include "window/CustomScaleDialog.h"

#include "sheet/line.h"
#include "window/NumberFormat.h"
#include "window/Scale.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

CustomScaleDialog::CustomScaleDialog(const QLocale& locale, measure::NumberFormat format,
                                     double ratio, QWidget* parent)
    : QDialog(parent), locale_(locale), format_(std::move(format)) {
    setWindowTitle(tr("Custom Scale"));
    auto* prompt = new QLabel(tr("Scale 1:"), this);
    // The ratio as the menu and the status bar write it: 87.1, not the
    // double's seventeen digits.
    input_ = new QLineEdit(QString::fromStdString(sheet::localDecimal(measure::writeRatio(ratio),
                                                                      numberFormatOf(locale))),
                           this);
    input_->setAccessibleName(tr("Ratio"));
    input_->selectAll();
    prompt->setBuddy(input_);
    // Made after the ratio, so that the ratio stays the dialog's first line
    // edit and the first in the tab order.
    auto* keepPrompt = new QLabel(tr("&Keep as:"), this);
    name_ = new QLineEdit(this);
    name_->setAccessibleName(tr("Keep as"));
    name_->setPlaceholderText(tr("Name (optional)"));
    keepPrompt->setBuddy(name_);
    // Starts with what is accepted; refusals replace this text.
    accepted_ = new QLabel(acceptedText(), this);
    accepted_->setWordWrap(true);
    accepted_->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomScaleDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(input_);
    layout->addWidget(keepPrompt);
    layout->addWidget(name_);
    layout->addWidget(accepted_);
    layout->addWidget(buttons);
    // The dialog follows its message as it grows: a refusal is longer than
    // the first words and is read whole.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

QString CustomScaleDialog::acceptedText() const {
    // The limits and the example, 20.3, are written with the locale's separators.
    return tr("A number from %1 to %2, decimals allowed, such as %3.")
        .arg(locale_.toString(measure::kMinRatio), locale_.toString(measure::kMaxRatio),
             locale_.toString(20.3));
}

std::optional<double> CustomScaleDialog::readRatio(const QString& typed,
                                                   const measure::NumberFormat& format) {
    return measure::readRatio(typed.toStdString(), format);
}

void CustomScaleDialog::tryAccept() {
    const std::optional<double> ratio = readRatio(input_->text(), format_);
    if (!ratio) {
        // A refusal quotes what was typed, then repeats what is accepted.
        accepted_->setText(tr("\"%1\" is not a scale. ").arg(input_->text()) + acceptedText());
        adjustSize();
        input_->selectAll();
        input_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A name that cleans to empty means the ratio is used but not kept, and no name check runs.
    const QString name = cleanScaleName(name_->text());
    if (!name.isEmpty()) {
        QString refusal;
        if (const ScaleNameFault fault = checkScaleName(name, kept_); fault != ScaleNameFault::None)
            refusal = scaleNameRefusal(fault, name);
        // A ratio has one name: a preset's, or the one it was kept under.
        const ScaleChoice known = ScaleChoice::fromRatio(*ratio);
        // Checks run in order: the name's own fault, then a preset with this ratio, then a kept
        // scale with it; the first refusal found is shown.
        if (refusal.isEmpty() && known.preset)
            refusal = tr("%1 is %2 already; choose it in the Scale menu.")
                          .arg(ratioText(*ratio), presetName(*known.preset));
        // Exact equality with the kept ratio.
        for (const UserScale& kept : kept_)
            if (refusal.isEmpty() && kept.ratio == *ratio)
                refusal = tr("%1 is kept as %2 already; rename it under Manage Scales.")
                              .arg(ratioText(*ratio), kept.name);
        if (!refusal.isEmpty()) {
            accepted_->setText(refusal);
            adjustSize();
            name_->selectAll();
            name_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Stored only once every check passed, so ratio() and keptName() change only on acceptance.
    ratio_ = *ratio;
    keptName_ = name;
    accept();
}
