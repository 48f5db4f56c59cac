#include "window/MainWindow.h"

#include "measure/measure.h"
#include "sheet/sheet.h"
#include "toolkit/LineBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QStringBuilder>
#include <QUndoStack>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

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

// The Scale menu's item for a scale: its preset's, or Custom… after them.
int menuIndexOf(const ScaleChoice& scale) {
    return scale.preset ? *scale.preset : static_cast<int>(std::size(measure::kScales));
}

// "Scale HO 1:87.1": how the status bar starts at a scale.
QString statusStartOf(const ScaleChoice& scale) {
    return QStringLiteral("Scale ") + scale.title();
}

QString presetName(int index) {
    const std::string_view name = measure::kScales[index].name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Asks for x in 1:x, read with the locale's decimal separator.
class CustomScaleDialog final : public QDialog {
public:
    CustomScaleDialog(const QLocale& locale, measure::NumberFormat format, double ratio,
                      QWidget* parent)
        : QDialog(parent), locale_(locale), format_(std::move(format)) {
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
        const double ratio = measure::readMeasure(input_->text().toStdString(), format_);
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
    measure::NumberFormat format_;
    QLineEdit* input_;
    QLabel* accepted_;
    double ratio_ = 0;
};

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A number from a sheet file, in the plain notation, as the user would type
// it in this locale: unchanged when it reads the same here, otherwise its
// shortest digits with the locale's decimal separator ("25.4" is "25,4"
// where the decimal is a comma).
QString localNumber(const std::string& plain, const measure::NumberFormat& local) {
    const double value = measure::readMeasure(plain);
    const double here = measure::readMeasure(plain, local);
    if (std::memcmp(&value, &here, sizeof value) == 0) return fromUtf8(plain);
    char digits[64];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    std::string text(digits, written.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, local.decimal);
    return fromUtf8(text);
}

// An undoable change of the sheet: it keeps what the window showed before,
// and undo and redo each swap that with what the window shows then, so that
// neither loses what was typed in between.
class SheetChange final : public QUndoCommand {
public:
    SheetChange(MainWindow* window, const QString& text, MainWindow::Snapshot before)
        : QUndoCommand(text), window_(window), kept_(std::move(before)) {}

    void undo() override { swap(); }
    void redo() override {
        // Pushed after the change was made: the first redo has nothing to do.
        if (done_) swap();
        done_ = true;
    }

private:
    void swap() {
        MainWindow::Snapshot shown = window_->snapshot(kept_.onlyLine);
        window_->restore(kept_);
        kept_ = std::move(shown);
    }

    MainWindow* window_;
    MainWindow::Snapshot kept_;
    bool done_ = false;
};

// Every key the program answers, for Help > Keyboard Shortcuts.
constexpr const char* kShortcuts[][2] = {
    {"Tab, Shift+Tab", "Next or previous box"},
    {"Up, Down", "Same box of the line above or below"},
    {"Page Up, Page Down", "Same box, as many lines up or down as the window shows"},
    {"Escape", "Clear the line of the focused box"},
    {"Ctrl+L", "Add Line"},
    {"Ctrl+O, Ctrl+S, Ctrl+Shift+S", "Open, Save, Save As"},
    {"Ctrl+Shift+C", "Copy Sheet"},
    {"Ctrl+P", "Print"},
    {"Ctrl+Z, Ctrl+Shift+Z", "Undo, Redo (Clear All, Clear Line, Open)"},
    {"Ctrl+Q", "Quit"},
    {"F1", "This list"},
    {"Alt+S, Alt+E, Alt+C, Alt+H", "Open the Sheet, Edit, Scale or Help menu"},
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
      scaleGroup_(new QActionGroup(this)),
      undo_(new QUndoStack(this)) {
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
    scaleStatus_ = statusStartOf(scale_);
    if (scale_.ratio != measures_->ratio())
        measures_->setScale(scale_.ratio, scale_.name(), scale_.caption());
    scaleGroup_->actions().at(menuIndexOf(scale_))->setChecked(true);

    measures_->lineChanged = [this](int line) {
        // The status bar reads the focused line alone.
        if (const int focused = focusedLine(); line < 0 || line == focused) updateStatus(focused);
        sheetChanged();
    };
    measures_->aboutToClear = [this](int line) {
        if (line < 0) {
            // Clearing a blank sheet is nothing to undo.
            Snapshot before = snapshot();
            if (!before.lines.empty())
                undo_->push(new SheetChange(this, QStringLiteral("Clear All"), std::move(before)));
            return;
        }
        undo_->push(new SheetChange(this, QStringLiteral("Clear Line"), snapshot(line)));
    };
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { updateStatus(); });
    connect(measures_->cmdAdd, &QPushButton::clicked, this, &MainWindow::syncAddLine);
    updateStatus();

    resize(measures_->width(),
           menuBar()->sizeHint().height() + measures_->height() + statusBar()->sizeHint().height());
}

MainWindow::~MainWindow() {
    // Closing the window moves the focus while QWidget is taking it down,
    // after this class has gone.
    disconnect(focusWatch_);
    measures_->lineChanged = nullptr;
    measures_->aboutToClear = nullptr;
}

void MainWindow::createMenus() {
    QMenu* sheet = menuBar()->addMenu(QStringLiteral("&Sheet"));
    openAction = sheet->addAction(QStringLiteral("Open…"));
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, &MainWindow::askOpen);
    saveAction = sheet->addAction(QStringLiteral("Save"));
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this, &MainWindow::save);
    saveAsAction = sheet->addAction(QStringLiteral("Save As…"));
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAsAction, &QAction::triggered, this, &MainWindow::saveAs);
    copySheetAction = sheet->addAction(QStringLiteral("Copy Sheet"));
    copySheetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copySheetAction, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(sheetAsText()); });
    printAction = sheet->addAction(QStringLiteral("Print…"));
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, &MainWindow::print);
    sheet->addSeparator();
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

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    undoAction = undo_->createUndoAction(this, QStringLiteral("Undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    edit->addAction(undoAction);
    redoAction = undo_->createRedoAction(this, QStringLiteral("Redo"));
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addAction(redoAction);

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
    scaleGroup_->actions().at(menuIndexOf(scale))->setChecked(true);
    settings_.setValue(kPresetKey, scale.preset ? scale.name() : QString::fromLatin1(kCustom));
    settings_.setValue(kRatioKey, scale.ratio);
    if (scale == scale_) return;
    scale_ = scale;
    scaleStatus_ = statusStartOf(scale_);
    measures_->setScale(scale.ratio, scale.name(), scale.caption());
    updateStatus();
}

MainWindow::Snapshot MainWindow::snapshot(std::optional<int> onlyLine) const {
    Snapshot state{{}, onlyLine, scale_, filePath_, isWindowModified()};
    const int first = onlyLine.value_or(0);
    const int end = onlyLine ? *onlyLine + 1 : measures_->lineCount();
    for (int line = first; line < end; ++line) {
        if (measures_->lineIsBlank(line)) continue;
        state.lines.emplace_back(line, measures_->lineState(line));
    }
    return state;
}

void MainWindow::restore(const Snapshot& state) {
    restoring_ = true;
    if (!state.onlyLine) setScale(state.scale);
    const int first = state.onlyLine.value_or(0);
    const int end = state.onlyLine ? *state.onlyLine + 1 : measures_->lineCount();
    auto kept = state.lines.begin();
    for (int line = first; line < end; ++line) {
        if (kept != state.lines.end() && kept->first == line) {
            measures_->setLine(line, kept->second);
            ++kept;
        } else {
            measures_->setLine(line, LineState{});
        }
    }
    if (!state.onlyLine) filePath_ = state.filePath;
    // Undoing brings back what was there, and the sheet differs from its
    // file unless it is the state the file was opened or saved in.
    updateTitle();
    setWindowModified(!filePath_.isEmpty() && (state.onlyLine || state.modified));
    updateStatus();
    restoring_ = false;
}

void MainWindow::askCustomScale() {
    auto* dialog = new CustomScaleDialog(locale_, measures_->numberFormat(), scale_.ratio, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted)
            setScale(ScaleChoice::fromRatio(dialog->ratio()));
        else
            setScale(scale_);  // the menu shows the scale still in force
    });
    dialog->open();
}

int MainWindow::focusedLine() const {
    auto* focused = dynamic_cast<const toolkit::LineBox*>(focusWidget());
    if (focused == nullptr || !measures_->sheet->isAncestorOf(focused)) return -1;
    return focused->index();
}

QString MainWindow::statusText() const {
    return statusText(focusedLine());
}

QString MainWindow::statusText(int line) const {
    QString text = scaleStatus_;
    if (line < 0) return text;
    const std::optional<measure::LineValues> values = measures_->lineValues(line);
    if (!values) return text;
    double prototypeInches = values->inches + values->feet * 12;
    // Past a double the feet are infinite and their remainder NaN; the
    // length itself is still the infinite one the millimetres show.
    if (std::isnan(prototypeInches)) prototypeInches = values->mm / 25.4;
    // Built in one piece: the status bar is rewritten on every keystroke.
    const std::string prototype = measure::writeInches64(prototypeInches, true);
    const std::string model = measure::writeInches64(values->nScaleI, false);
    return text % QLatin1StringView(". Line ") % QString::number(line + 1) %
           QLatin1StringView(": ") % QLatin1StringView(prototype) % QLatin1StringView("; model ") %
           QLatin1StringView(model) % QLatin1StringView(" (nearest 1/64 in)");
}

void MainWindow::updateStatus() {
    updateStatus(focusedLine());
}

void MainWindow::updateStatus(int line) {
    const QString text = statusText(line);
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

// ------------------------------------------------------------------ the document

void MainWindow::showError(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velmora"), text,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::updateTitle() {
    if (filePath_.isEmpty()) {
        setWindowTitle(QStringLiteral("Velmora"));
        return;
    }
    setWindowTitle(QFileInfo(filePath_).fileName() + QStringLiteral("[*] — Velmora"));
}

void MainWindow::sheetChanged() {
    // A sheet without a file has nothing to differ from.
    if (!restoring_ && !filePath_.isEmpty()) setWindowModified(true);
}

sheet::Sheet MainWindow::currentSheet() const {
    sheet::Sheet result;
    result.ratio = scale_.ratio;
    for (int line = 0; line < measures_->lineCount(); ++line) {
        const LineState shown = measures_->lineState(line);
        sheet::Line& written = result.lines.emplace_back();
        for (std::size_t column = 0; column < shown.texts.size(); ++column)
            written.text[column] = utf8(shown.texts[column]);
        if (shown.source) written.source = static_cast<sheet::Column>(*shown.source);
    }
    return result;
}

bool MainWindow::openFile(const QString& path) {
    const sheet::ReadResult read = sheet::readSheetFile(
        path.toStdString(), scale_.ratio, static_cast<std::size_t>(measures_->maxLines()));
    if (!read.sheet) {
        showError(fromUtf8(read.error));
        return false;
    }
    undo_->push(new SheetChange(this, QStringLiteral("Open"), snapshot()));

    restoring_ = true;
    const std::vector<sheet::Line>& lines = read.sheet->lines;
    measures_->addLines(static_cast<int>(lines.size()) - measures_->lineCount());
    syncAddLine();
    setScale(ScaleChoice::fromRatio(read.sheet->ratio));
    // Typed numbers go back into the boxes as this locale types them.
    const measure::NumberFormat& local = measures_->numberFormat();
    for (int line = 0; line < measures_->lineCount(); ++line) {
        if (line >= static_cast<int>(lines.size())) {
            measures_->setLine(line, LineState{});
            continue;
        }
        const sheet::Line& from = lines[static_cast<std::size_t>(line)];
        LineState state;
        if (from.source) state.source = static_cast<MeasureColumn>(*from.source);
        for (std::size_t column = 0; column < state.texts.size(); ++column) {
            const auto which = static_cast<MeasureColumn>(column);
            const bool typed =
                state.source && (which == *state.source ||
                                 (isFeetOrInches(*state.source) && isFeetOrInches(which)));
            state.texts[column] =
                typed ? localNumber(from.text[column], local) : fromUtf8(from.text[column]);
        }
        measures_->setLine(line, state);
    }
    filePath_ = path;
    setWindowModified(false);
    updateTitle();
    updateStatus();
    restoring_ = false;
    return true;
}

bool MainWindow::saveTo(const QString& path) {
    const std::string bytes = sheet::writeSheet(currentSheet(), measures_->numberFormat());
    QSaveFile file(path);
    const auto size = static_cast<qint64>(bytes.size());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
        !file.commit()) {
        showError(QStringLiteral("%1 could not be saved: %2").arg(path, file.errorString()));
        return false;
    }
    filePath_ = path;
    setWindowModified(false);
    updateTitle();
    return true;
}

bool MainWindow::save() {
    if (filePath_.isEmpty()) {
        saveAs();
        return !filePath_.isEmpty() && !isWindowModified();
    }
    return saveTo(filePath_);
}

void MainWindow::saveAs() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Sheet"), filePath_,
                                     QStringLiteral("Sheets (*.csv);;All files (*)"));
    if (path.isEmpty()) return;
    saveTo(path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) || QFileInfo(path).exists()
               ? path
               : path + QStringLiteral(".csv"));
}

void MainWindow::askOpen() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Sheet"), QFileInfo(filePath_).path(),
        QStringLiteral("Sheets (*.csv);;All files (*)"));
    if (!path.isEmpty()) openFile(path);
}

QStringList MainWindow::headings() const {
    const QString model = measures_->lblNScaleT->text() + u' ';
    return {measures_->lblFeet->text(),
            measures_->lblInches->text(),
            measures_->lblMM->text(),
            model + measures_->lblNScaleM->text(),
            model + measures_->lblNScaleI->text(),
            measures_->lblLabel->text()};
}

QString MainWindow::sheetAsText() const {
    QString text = headings().join(u'\t') + u'\n';
    for (int line = 0; line < measures_->lineCount(); ++line) {
        if (measures_->lineIsBlank(line)) continue;
        const LineState shown = measures_->lineState(line);
        QStringList cells;
        // A note cannot break a row or a cell.
        for (const QString& cell : shown.texts)
            cells << QString(cell).replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

void MainWindow::print() {
    QPrinter printer;
    printer.setDocName(windowTitle().remove(QStringLiteral("[*]")));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) printTo(printer);
}

void MainWindow::printTo(QPrinter& printer) const {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QFont font = painter.font();
    font.setPointSize(10);
    QFont bold = font;
    bold.setBold(true);
    QFont heading = bold;
    heading.setPointSize(14);
    painter.setFont(font);
    const int rowHeight = painter.fontMetrics().height() * 3 / 2;
    const int pad = rowHeight / 4;

    // The columns keep the window's proportions across the page.
    constexpr double kWidths[] = {1215, 1215, 1575, 1575, 1215, 3735};
    double total = 0;
    for (const double width : kWidths) total += width;
    std::vector<QRect> cells;
    double left = page.left();
    for (const double width : kWidths) {
        const double right = left + page.width() * width / total;
        cells.emplace_back(static_cast<int>(left), 0, static_cast<int>(right - left), rowHeight);
        left = right;
    }

    const QString title = filePath_.isEmpty()
                              ? QStringLiteral("Velmora")
                              : QFileInfo(filePath_).fileName() + QStringLiteral(" — Velmora");
    const QStringList units = {measures_->lblFeet->text(),    measures_->lblInches->text(),
                               measures_->lblMM->text(),      measures_->lblNScaleM->text(),
                               measures_->lblNScaleI->text(), measures_->lblInfo->text()};
    // The note is left-aligned, the numbers right-aligned, as in the window.
    const auto alignmentOf = [&cells](std::size_t column) {
        const Qt::Alignment horizontal =
            column + 1 == cells.size() ? Qt::AlignLeft : Qt::AlignRight;
        return static_cast<int>((horizontal | Qt::AlignVCenter).toInt());
    };
    int pageNumber = 1;
    int y = page.top();
    const auto startPage = [&] {
        painter.setFont(heading);
        painter.drawText(QRect(page.left(), y, page.width(), rowHeight * 2),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
        y += rowHeight * 2;
        painter.setFont(font);
        painter.drawText(QRect(page.left(), y, page.width(), rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Scale %1    Page %2").arg(scale_.title()).arg(pageNumber));
        y += rowHeight * 3 / 2;
        // Headed like the window: the group captions over their columns,
        // then each column's unit.
        painter.setFont(bold);
        const auto span = [&cells, y](std::size_t first, std::size_t last) {
            return QRect(cells[first].left(), y, cells[last].right() - cells[first].left(),
                         cells[first].height());
        };
        const std::pair<QRect, QString> groups[] = {{span(0, 2), measures_->lblValues->text()},
                                                    {span(3, 4), measures_->lblNScaleT->text()},
                                                    {span(5, 5), measures_->lblLabel->text()}};
        for (const auto& [area, caption] : groups) {
            painter.fillRect(area.adjusted(pad, 1, -pad, -1), QColor(224, 224, 224));
            painter.drawText(area, Qt::AlignCenter, caption);
        }
        y += rowHeight;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const QRect cell = cells[column].translated(0, y);
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), alignmentOf(column),
                             units.at(static_cast<qsizetype>(column)));
        }
        y += rowHeight;
        painter.drawLine(page.left(), y, page.right(), y);
        painter.setFont(font);
    };
    startPage();
    for (int line = 0; line < measures_->lineCount(); ++line) {
        if (measures_->lineIsBlank(line)) continue;
        const LineState shown = measures_->lineState(line);
        if (y + rowHeight > page.bottom()) {
            printer.newPage();
            ++pageNumber;
            y = page.top();
            startPage();
        }
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const QRect cell = cells[column].translated(0, y);
            const bool source = shown.source && static_cast<std::size_t>(*shown.source) == column;
            if (source)
                painter.fillRect(cell.adjusted(1, 1, -1, -1),
                                 toolkit::toQColor(frmMeasure::kHighlight));
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), alignmentOf(column),
                             shown.texts[column]);
        }
        y += rowHeight;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A sheet that never had a file closes as it always did; one with a file
    // and unsaved changes asks first.
    if (filePath_.isEmpty() || !isWindowModified()) {
        event->accept();
        return;
    }
    QMessageBox question(
        QMessageBox::Question, QStringLiteral("Velmora"),
        QStringLiteral("Save the changes to %1?").arg(QFileInfo(filePath_).fileName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
        case QMessageBox::Save:
            if (saveTo(filePath_)) {
                event->accept();
                return;
            }
            break;
        case QMessageBox::Discard:
            event->accept();
            return;
        default:
            break;
    }
    event->ignore();
}
