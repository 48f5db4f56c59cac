#include "window/MainWindow.h"

#include "measure/measure.h"
#include "toolkit/LineBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

constexpr char kPresetKey[] = "scale/preset";
constexpr char kRatioKey[] = "scale/ratio";
constexpr char kCustom[] = "Custom";

QString ratioText(double ratio) {
    return QStringLiteral("1:") + QString::fromStdString(measure::writeRatio(ratio));
}

bool inRange(double ratio) {
    return ratio >= measure::kMinRatio && ratio <= measure::kMaxRatio;
}

QString presetName(int index) {
    const std::string_view name = measure::kScales[index].name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Asks for x in 1:x, read with the locale's decimal separator.
class CustomScaleDialog final : public QDialog {
public:
    CustomScaleDialog(const QLocale& locale, double ratio, QWidget* parent)
        : QDialog(parent), locale_(locale) {
        setWindowTitle(QStringLiteral("Custom Scale"));
        auto* prompt = new QLabel(QStringLiteral("Scale 1:"), this);
        input_ = new QLineEdit(locale.toString(ratio, 'g', 17), this);
        input_->setAccessibleName(QStringLiteral("Ratio"));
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

    double ratio() const noexcept { return ratio_; }

private:
    QString acceptedText() const {
        return QStringLiteral("A number from %1 to %2, decimals allowed, such as %3.")
            .arg(locale_.toString(measure::kMinRatio), locale_.toString(measure::kMaxRatio),
                 locale_.toString(20.3));
    }

    void tryAccept() {
        const measure::NumberFormat format{locale_.decimalPoint().toStdString(),
                                           locale_.groupSeparator().toStdString()};
        const double ratio = measure::readMeasure(input_->text().toStdString(), format);
        if (!inRange(ratio)) {
            accepted_->setText(QStringLiteral("\"%1\" is not a scale. ").arg(input_->text()) +
                               acceptedText());
            input_->selectAll();
            input_->setFocus(Qt::OtherFocusReason);
            return;
        }
        ratio_ = ratio;
        accept();
    }

    QLocale locale_;
    QLineEdit* input_;
    QLabel* accepted_;
    double ratio_ = 0;
};

// Every key the program answers, for Help > Keyboard Shortcuts.
constexpr const char* kShortcuts[][2] = {
    {"Tab, Shift+Tab", "Next or previous box"},
    {"Up, Down", "Same box of the line above or below"},
    {"Page Up, Page Down", "Same box, as many lines up or down as the window shows"},
    {"Escape", "Clear the line of the focused box"},
    {"Ctrl+L", "Add Line"},
    {"Ctrl+Q", "Quit"},
    {"F1", "This list"},
    {"Alt+S, Alt+C, Alt+H", "Open the Sheet, Scale or Help menu"},
    {"Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z", "Select all, copy, cut, paste, undo in a box"},
};

}  // namespace

ScaleChoice ScaleChoice::fromRatio(double ratio) {
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i)
        if (measure::kScales[i].ratio == ratio) return {static_cast<int>(i), ratio};
    return {std::nullopt, ratio};
}

QString ScaleChoice::name() const {
    return preset ? presetName(*preset) : ratioText(ratio);
}

QString ScaleChoice::title() const {
    return preset ? presetName(*preset) + u' ' + ratioText(ratio) : ratioText(ratio);
}

QString ScaleChoice::caption() const {
    return preset == 0 ? QStringLiteral("NScale") : title();
}

MainWindow::MainWindow(QSettings& settings, const QLocale& locale, int maxLines)
    : settings_(settings),
      locale_(locale),
      measures_(new frmMeasure(locale, maxLines)),
      status_(new QLabel),
      scaleGroup_(new QActionGroup(this)) {
    setWindowTitle(QStringLiteral("Velmora"));
    measures_->setAccessibleName(QStringLiteral("Measures"));
    setCentralWidget(measures_);
    // Taking the measure area in cleared its focus; the sheet starts in the
    // first line's feet, as the measure area alone does.
    measures_->txtFeet[0]->setFocus(Qt::OtherFocusReason);
    status_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(status_, 1);
    statusBar()->setSizeGripEnabled(false);
    createMenus();

    // The scale chosen last time, when it is still one the window offers.
    ScaleChoice saved;
    saved.preset = 0;
    const QString preset = settings_.value(kPresetKey).toString();
    bool ok = false;
    const double ratio = settings_.value(kRatioKey).toDouble(&ok);
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i)
        if (preset == presetName(static_cast<int>(i)))
            saved = {static_cast<int>(i), measure::kScales[i].ratio};
    if (preset == QLatin1String(kCustom) && ok && inRange(ratio))
        saved = ScaleChoice::fromRatio(ratio);
    scale_ = saved;
    if (scale_.ratio != measures_->ratio())
        measures_->setScale(scale_.ratio, scale_.name(), scale_.caption());
    scaleGroup_->actions()
        .at(scale_.preset ? *scale_.preset : static_cast<int>(std::size(measure::kScales)))
        ->setChecked(true);

    measures_->lineChanged = [this](int) { updateStatus(); };
    connect(qApp, &QApplication::focusChanged, this, [this] { updateStatus(); });
    connect(measures_->cmdAdd, &QPushButton::clicked, this, &MainWindow::syncAddLine);
    updateStatus();

    resize(measures_->width(),
           menuBar()->sizeHint().height() + measures_->height() + statusBar()->sizeHint().height());
}

void MainWindow::createMenus() {
    QMenu* sheet = menuBar()->addMenu(QStringLiteral("&Sheet"));
    addLineAction = sheet->addAction(QStringLiteral("Add Line"));
    // Ctrl+L is no editing key of a text box.
    addLineAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(addLineAction, &QAction::triggered, this, [this] {
        if (measures_->cmdAdd->isEnabled()) measures_->addLine();
        syncAddLine();
    });
    clearAllAction = sheet->addAction(QStringLiteral("Clear All"));
    connect(clearAllAction, &QAction::triggered, measures_, &frmMeasure::clearAll);
    sheet->addSeparator();
    quitAction = sheet->addAction(QStringLiteral("Quit"));
    quitAction->setShortcut(QKeySequence::Quit);
    quitAction->setMenuRole(QAction::QuitRole);
    connect(quitAction, &QAction::triggered, this, &QWidget::close);

    QMenu* scales = menuBar()->addMenu(QStringLiteral("S&cale"));
    scaleGroup_->setExclusive(true);
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i) {
        const ScaleChoice choice{static_cast<int>(i), measure::kScales[i].ratio};
        QAction* action = scales->addAction(choice.title());
        action->setCheckable(true);
        scaleGroup_->addAction(action);
        connect(action, &QAction::triggered, this, [this, choice] { setScale(choice); });
    }
    scales->addSeparator();
    customScaleAction = scales->addAction(QStringLiteral("Custom…"));
    customScaleAction->setCheckable(true);
    scaleGroup_->addAction(customScaleAction);
    connect(customScaleAction, &QAction::triggered, this, &MainWindow::askCustomScale);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    shortcutsAction = help->addAction(QStringLiteral("Keyboard Shortcuts"));
    shortcutsAction->setShortcut(QKeySequence::HelpContents);
    connect(shortcutsAction, &QAction::triggered, this, &MainWindow::showShortcuts);
    aboutAction = help->addAction(QStringLiteral("About Velmora"));
    aboutAction->setMenuRole(QAction::AboutRole);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::setScale(const ScaleChoice& scale) {
    const int index = scale.preset ? *scale.preset : static_cast<int>(std::size(measure::kScales));
    scaleGroup_->actions().at(index)->setChecked(true);
    settings_.setValue(kPresetKey, scale.preset ? scale.name() : QString::fromLatin1(kCustom));
    settings_.setValue(kRatioKey, scale.ratio);
    if (scale == scale_) return;
    scale_ = scale;
    measures_->setScale(scale.ratio, scale.name(), scale.caption());
    updateStatus();
}

void MainWindow::askCustomScale() {
    auto* dialog = new CustomScaleDialog(locale_, scale_.ratio, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted)
            setScale(ScaleChoice::fromRatio(dialog->ratio()));
        else
            setScale(scale_);  // the menu shows the scale still in force
    });
    dialog->open();
}

QString MainWindow::statusText() const {
    QString text = QStringLiteral("Scale ") + scale_.title();
    auto* focused = dynamic_cast<const toolkit::LineBox*>(focusWidget());
    if (focused == nullptr || !measures_->sheet->isAncestorOf(focused)) return text;
    const int line = focused->index();
    const std::optional<measure::LineValues> values = measures_->lineValues(line);
    if (!values) return text;
    double prototypeInches = values->inches + values->feet * 12;
    // Past a double the feet are infinite and their remainder NaN; the
    // length itself is still the infinite one the millimetres show.
    if (std::isnan(prototypeInches)) prototypeInches = values->mm / 25.4;
    return text + QStringLiteral(". Line %1: %2; model %3 (nearest 1/64 in)")
                      .arg(line + 1)
                      .arg(QString::fromStdString(measure::writeInches64(prototypeInches, true)),
                           QString::fromStdString(measure::writeInches64(values->nScaleI, false)));
}

void MainWindow::updateStatus() {
    const QString text = statusText();
    if (status_->text() != text) status_->setText(text);
}

void MainWindow::syncAddLine() {
    addLineAction->setEnabled(measures_->cmdAdd->isEnabled());
}

void MainWindow::showShortcuts() {
    QString rows;
    for (const auto& [keys, what] : kShortcuts)
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(keys).toHtmlEscaped(),
                         QString::fromUtf8(what).toHtmlEscaped());
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Keyboard Shortcuts"),
                    QStringLiteral("<table cellspacing=\"6\">%1</table>").arg(rows),
                    QMessageBox::Close, this);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

void MainWindow::showAbout() {
    QMessageBox::about(
        this, QStringLiteral("About Velmora"),
        QStringLiteral("<p><b>Velmora %1</b></p>"
                       "<p>Converts lengths between prototype feet, inches and millimetres and "
                       "model millimetres and inches, at N 1:160 or any other scale.</p>"
                       "<p>Licensed under the GNU General Public License, version 3 or later.</p>")
            .arg(QCoreApplication::applicationVersion().toHtmlEscaped()));
}
