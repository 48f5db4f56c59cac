#include "window/MainWindow.h"

#include "document/Journal.h"
#include "document/SheetWords.h"
#include "measure/measure.h"
#include "sheet/line.h"
#include "toolkit/LineBox.h"
#include "window/ColumnHeadings.h"
#include "window/CompareScales.h"
#include "window/CustomScaleDialog.h"
#include "window/FileActions.h"
#include "window/ManageScalesDialog.h"
#include "window/NumberFormat.h"
#include "window/Printing.h"
#include "window/ScaleMenu.h"
#include "window/ShortcutList.h"
#include "window/StatusLine.h"
#include "window/TemplatePrinting.h"
#include "window/TypingHint.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPromise>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr char kPresetKey[] = "scale/preset";
constexpr char kRatioKey[] = "scale/ratio";
constexpr char kCustom[] = "Custom";
// Where the docks stand and whether they are open.
constexpr char kWindowStateKey[] = "window/state";
// The size the user left the window at.
constexpr char kWindowSizeKey[] = "window/size";
// How long a word about the journal stays in the status bar.
constexpr int kJournalMessageMs = 30000;

}  // namespace

namespace {

// A start that has nothing to read: the window is ready at once.
QFuture<bool> started() {
    QPromise<bool> promise;
    promise.start();
    promise.addResult(true);
    promise.finish();
    return promise.future();
}

// Whether another program changed the file since `stamp` was taken of it.
bool changedSince(const QString& path, const std::optional<sheet::FileStamp>& stamp) {
    return !stamp || sheet::changedSince(QFile::encodeName(path).toStdString(), *stamp);
}

// The scale chosen last time, when it is still one the window offers. A
// preset is known by its name, and by its ratio too where names repeat.
ScaleChoice rememberedScale(const QSettings& settings) {
    ScaleChoice saved;
    saved.preset = 0;
    const QString preset = settings.value(kPresetKey).toString();
    bool ok = false;
    const double ratio = settings.value(kRatioKey).toDouble(&ok);
    bool named = false;
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i) {
        if (preset != presetKey(static_cast<int>(i))) continue;
        const bool exact = ok && ratio == measure::kScales[i].ratio;
        if (!named || exact) saved = {static_cast<int>(i), measure::kScales[i].ratio, {}};
        named = true;
        if (exact) break;
    }
    if (preset == QLatin1String(kCustom) && ok && isRatioInRange(ratio))
        saved = ScaleChoice::fromRatio(ratio);
    return saved;
}

}  // namespace

MainWindow::MainWindow(QSettings& settings, const QLocale& locale, int maxLines)
    : settings_(settings),
      locale_(locale),
      document_(std::make_unique<Document>(numberFormatOf(locale), maxLines,
                                           rememberedScale(settings).ratio, dialectOf(locale))),
      measures_(new frmMeasure(*document_)),
      status_(new QLabel),
      kept_(loadUserScales(settings)) {
    setWindowTitle(QStringLiteral("Velmora"));
    measures_->setAccessibleName(tr("Measures"));
    const QSize design = measures_->size();
    // On a screen narrower than the measure area's design (a laptop at twice
    // the scale, say) the window stays on the screen and the measure area
    // scrolls sideways. Where it fits, the window is as it always was.
    QScrollArea* area = nullptr;
    if (const QScreen* where = screen();
        where != nullptr && where->availableGeometry().width() < design.width()) {
        area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setFocusPolicy(Qt::NoFocus);
        area->setWidget(measures_);
        setCentralWidget(area);
    } else {
        setCentralWidget(measures_);
    }
    // Taking the measure area in cleared its focus; the sheet starts in the
    // first line's feet, as the measure area alone does.
    measures_->box(MeasureColumn::Feet, 0)->setFocus(Qt::OtherFocusReason);
    status_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(status_, 1);
    statusBar()->setSizeGripEnabled(false);
    createMenus();

    // Every view follows the document, whatever has the focus.
    connect(document_.get(), &Document::linesAdded, this, &MainWindow::syncAddLine);
    connect(document_.get(), &Document::linesChanged, this, &MainWindow::linesChanged);
    connect(document_.get(), &Document::scaleChanged, this, &MainWindow::showScale);
    connect(document_.get(), &Document::chosenRatioChanged, this, &MainWindow::rememberScale);
    connect(document_.get(), &Document::modifiedChanged, this, &MainWindow::updateTitle);
    connect(document_.get(), &Document::fileChanged, this, &MainWindow::updateTitle);
    showScale();

    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this, area](QWidget*, QWidget* now) {
            // On a narrow screen the box typed in comes into sight.
            if (area != nullptr && now != nullptr && measures_->isAncestorOf(now))
                area->ensureWidgetVisible(now, 0, 0);
            updateStatus();
            updateComparison();
        });
    connect(measures_->cmdAdd, &QPushButton::clicked, this, &MainWindow::syncAddLine);
    // Long enough to read a few cells' names.
    constexpr int kPasteNoteMs = 20000;
    connect(measures_, &frmMeasure::pasteLeftOut, this,
            [this](const QString& said) { statusBar()->showMessage(said, kPasteNoteMs); });
    updateStatus();

    QSize size(design.width(),
               menuBar()->sizeHint().height() + design.height() + statusBar()->sizeHint().height());
    // The panels stand where the user left them, closed the first time.
    restoreState(settings_.value(kWindowStateKey).toByteArray());
    // So does the window's size; its place is the screen's corner whatever
    // it was.
    if (const QSize kept = settings_.value(kWindowSizeKey).toSize(); kept.isValid()) size = kept;
    resize(size);
    fitToScreen();
    startSize_ = this->size();
}

void MainWindow::fitToScreen() {
    // Never larger than the screen, whatever its scale, the frame included.
    if (screen() == nullptr || isMaximized() || isFullScreen()) return;
    const QSize room =
        screen()->availableGeometry().size() - (frameGeometry().size() - this->size());
    if (size().width() > room.width() || size().height() > room.height())
        resize(size().boundedTo(room));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame is known once the window is on the screen.
    fitToScreen();
}

MainWindow::~MainWindow() {
    // What the journal still has to write goes before the document.
    delete journal_;
    // Closing the window moves the focus while QWidget is taking it down,
    // after this class has gone.
    disconnect(focusWatch_);
    disconnect(document_.get(), nullptr, this, nullptr);
    // The measure area shows the document too, and goes before it.
    delete takeCentralWidget();
}

void MainWindow::createMenus() {
    QMenu* sheet = menuBar()->addMenu(tr("&Sheet"));
    files_ = new FileActions(*document_, sheet, this);
    connect(files_, &FileActions::fileNote, this, [this](const QString& note) {
        if (note.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(note);
    });
    openAction = files_->openAction;
    saveAction = files_->saveAction;
    saveAsAction = files_->saveAsAction;
    copySheetAction = sheet->addAction(tr("Copy Sheet"));
    copySheetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copySheetAction, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(sheetAsText()); });
    printAction = sheet->addAction(tr("Print…"));
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, &MainWindow::print);
    printTemplatesAction = sheet->addAction(tr("Print Templates…"));
    connect(printTemplatesAction, &QAction::triggered, this, &MainWindow::previewTemplates);
    sheet->addSeparator();
    addLineAction = sheet->addAction(tr("Add Line"));
    // Ctrl+L is no editing key of a text box.
    addLineAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(addLineAction, &QAction::triggered, this, [this] {
        // Typing goes on in the new line, in the column it was in.
        const std::optional<MeasureColumn> typingIn = measures_->focusedColumn();
        if (document_->canAddLines()) {
            measures_->addLine();
            if (typingIn) {
                const int added = measures_->lineCount() - 1;
                measures_->showLine(added);
                if (QLineEdit* box = measures_->box(*typingIn, added))
                    box->setFocus(Qt::OtherFocusReason);
            }
        }
        syncAddLine();
    });
    clearAllAction = sheet->addAction(tr("Clear All"));
    connect(clearAllAction, &QAction::triggered, measures_, &frmMeasure::clearAll);
    sheet->addSeparator();
    quitAction = sheet->addAction(tr("Quit"));
    // Not QKeySequence::Quit, which some platforms leave without a key.
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitAction->setMenuRole(QAction::QuitRole);
    connect(quitAction, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undoAction = document_->createUndoAction(this, tr("Undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    edit->addAction(undoAction);
    redoAction = document_->createRedoAction(this, tr("Redo"));
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addAction(redoAction);

    QMenu* scales = menuBar()->addMenu(tr("S&cale"));
    scaleMenu_ = new ScaleMenu(scales, this);
    customScaleAction = scaleMenu_->customScaleAction;
    moreScalesMenu = scaleMenu_->moreScalesMenu;
    manageScalesAction = scaleMenu_->manageScalesAction;
    connect(scaleMenu_, &ScaleMenu::scaleChosen, this, &MainWindow::setScale);
    connect(scaleMenu_, &ScaleMenu::customAsked, this, &MainWindow::askCustomScale);
    connect(scaleMenu_, &ScaleMenu::manageAsked, this, &MainWindow::manageScales);
    scaleMenu_->setKept(kept_);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    compare_ = new CompareScalesPanel(document_->model().numberFormat(), this);
    compare_->hide();
    // Under the sheet, where the table's columns fit the sheet's width; the
    // user may move it beside the sheet or float it.
    addDockWidget(Qt::BottomDockWidgetArea, compare_);
    compareScalesAction = compare_->toggleViewAction();
    compareScalesAction->setText(tr("Compare Scales"));
    compareScalesAction->setShortcut(QKeySequence(Qt::Key_F4));
    view->addAction(compareScalesAction);
    connect(compare_, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown) updateComparison();
    });
    // Remembered as the user leaves it: opened or closed by F4, the menu or
    // the panel's own button, or moved.
    connect(compareScalesAction, &QAction::triggered, this, [this](bool open) {
        if (open) fitComparison();
        settings_.setValue(kWindowStateKey, saveState());
    });
    connect(compare_, &QDockWidget::dockLocationChanged, this,
            [this] { settings_.setValue(kWindowStateKey, saveState()); });
    // A row chosen converts the sheet to that scale: every line keeps its
    // prototype, as the row showed it.
    connect(compare_, &CompareScalesPanel::scaleChosen, this,
            [this](double ratio) { document_->convertToScale(ratio); });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    shortcutsAction = help->addAction(tr("Keyboard Shortcuts"));
    shortcutsAction->setShortcut(QKeySequence::HelpContents);
    connect(shortcutsAction, &QAction::triggered, this,
            [this] { showShortcutList(this, shortcutRows()); });
    aboutAction = help->addAction(tr("About Velmora"));
    aboutAction->setMenuRole(QAction::AboutRole);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
}

std::vector<ShortcutRow> MainWindow::shortcutRows() const {
    return ::shortcutRows(*menuBar(), {addLineAction, openAction, saveAction, saveAsAction,
                                       copySheetAction, printAction, undoAction, redoAction,
                                       compareScalesAction, quitAction, shortcutsAction});
}

void MainWindow::setScale(const ScaleChoice& scale) {
    // The sheet's own scale chosen again is no step, but it is the user's
    // choice: the next start opens at it.
    const bool same = scale.ratio == document_->model().ratio();
    document_->setScale(scale.ratio);
    if (same) showScale();  // the menu shows the scale still in force
}

void MainWindow::rememberScale() {
    const ScaleChoice chosen = ScaleChoice::fromRatio(document_->chosenRatio());
    settings_.setValue(kPresetKey,
                       chosen.preset ? presetKey(*chosen.preset) : QString::fromLatin1(kCustom));
    settings_.setValue(kRatioKey, chosen.ratio);
}

void MainWindow::keepScales(std::vector<UserScale> scales) {
    kept_ = std::move(scales);
    if (!saveUserScales(settings_, kept_)) {
        auto* box = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("Velmora"),
            tr("The kept scales cannot be written to the settings file %1; they will be lost "
               "when Velmora is closed.")
                .arg(QDir::toNativeSeparators(settings_.fileName())),
            QMessageBox::Ok, this);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    scaleMenu_->setKept(kept_);
    comparedOnce_ = false;
    showScale();
}

void MainWindow::manageScales() {
    auto* dialog = new ManageScalesDialog(kept_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { keepScales(dialog->scales()); });
    dialog->open();
}

void MainWindow::showScale() {
    scale_ = ScaleChoice::fromRatio(document_->model().ratio());
    // A ratio the user kept is named so, from the menu or from a file.
    if (!scale_.preset)
        for (const UserScale& kept : kept_)
            if (kept.ratio == scale_.ratio) {
                scale_.keptName = kept.name;
                break;
            }
    scaleMenu_->check(scale_);
    scaleStatus_ = statusStart(scale_.title());
    measures_->setScaleNames(scale_);
    updateStatus();
    updateComparison();
}

void MainWindow::fitComparison() {
    if (compare_->isFloating()) return;
    // The sheet keeps its size: the window grows by what the panel needs, as
    // far as the screen allows.
    const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
    const QSize frame = frameGeometry().size() - size();
    const bool grows = !isMaximized() && !isFullScreen() && available.isValid();
    const Qt::DockWidgetArea area = dockWidgetArea(compare_);
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
        const int more = compare_->tableHeight() - compare_->height();
        if (more <= 0) return;
        if (grows)
            resize(width(), std::max(height(), std::min(height() + more,
                                                        available.height() - frame.height())));
        resizeDocks({compare_}, {compare_->tableHeight()}, Qt::Vertical);
        return;
    }
    const int more = compare_->tableWidth() - compare_->width();
    if (more <= 0) return;
    if (grows)
        resize(std::max(width(), std::min(width() + more, available.width() - frame.width())),
               height());
    resizeDocks({compare_}, {compare_->tableWidth()}, Qt::Horizontal);
}

std::vector<ComparedScale> MainWindow::comparedScales() const {
    std::vector<ComparedScale> scales;
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i) {
        const ScaleChoice preset{static_cast<int>(i), measure::kScales[i].ratio, {}};
        scales.push_back({preset.name(), preset.ratio, presetNote(static_cast<int>(i))});
    }
    // Presets that share a name (the G family) are told apart by their
    // ratios and track gauges: "G 1:22.5 · 45 mm".
    for (std::size_t i = 0; i < scales.size(); ++i) {
        const QString name = scales[i].name;
        const auto same = [&name](const ComparedScale& other) { return other.name == name; };
        if (std::count_if(scales.begin(), scales.end(), same) < 2) continue;
        for (std::size_t j = i; j < scales.size(); ++j) {
            if (scales[j].name != name) continue;
            const QString gauge = QString::fromStdString(sheet::localDecimal(
                measure::writeRatio(measure::kScales[j].gaugeMM), numberFormatOf(locale_)));
            scales[j].name =
                tr("%1 %2 · %3", "a scale's name, ratio and track gauge")
                    .arg(name, ratioText(scales[j].ratio), gauge + QStringLiteral(" mm"));
        }
    }
    for (const UserScale& kept : kept_) scales.push_back({kept.name, kept.ratio, QString()});
    return scales;
}

void MainWindow::updateComparison() {
    // A closed panel is brought up to date as it opens.
    if (compare_ == nullptr || compare_->isHidden()) return;
    if (!comparedOnce_) {
        compare_->setScales(comparedScales());
        comparedOnce_ = true;
    }
    const sheet::SheetModel& model = document_->model();
    compare_->setSheetRatio(model.ratio());
    compare_->setSheetTitle(scale_.title());
    // Away from the lines (in the panel itself, say) it keeps the last line,
    // as the sheet shows it now.
    if (const int focused = measures_->focusedLine(); focused >= 0) comparedLine_ = focused;
    if (comparedLine_ >= 0) compare_->setLine(comparedLine(model, comparedLine_));
}

void MainWindow::linesChanged(int first, int end) {
    // The status bar reads the focused line alone, the panel the line it
    // shows.
    const int focused = measures_->focusedLine();
    if (focused >= first && focused < end) updateStatus();
    if ((focused >= first && focused < end) || (comparedLine_ >= first && comparedLine_ < end))
        updateComparison();
}

void MainWindow::askCustomScale() {
    auto* dialog = new CustomScaleDialog(locale_, document_->model().numberFormat(),
                                         document_->model().ratio(), this);
    dialog->setKept(kept_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted && !dialog->keptName().isEmpty()) {
            std::vector<UserScale> scales = kept_;
            scales.push_back({dialog->keptName(), dialog->ratio()});
            keepScales(std::move(scales));
        }
        setScale(result == QDialog::Accepted ? ScaleChoice::fromRatio(dialog->ratio()) : scale_);
    });
    dialog->open();
}

QString MainWindow::statusText() const {
    const int line = measures_->focusedLine();
    if (line < 0) return scaleStatus_;
    const sheet::ShownLine& shown = document_->model().shown(line);
    // A box of the line that holds no number says so, the focused box first.
    std::size_t unreadable = kColumnCount;
    if (const std::optional<MeasureColumn> focused = measures_->focusedColumn();
        focused && shown.unreadable[indexOf(*focused)])
        unreadable = indexOf(*focused);
    for (std::size_t column = 0; unreadable == kColumnCount && column < kColumnCount; ++column)
        if (shown.unreadable[column]) unreadable = column;
    if (unreadable < kColumnCount) {
        const auto which = static_cast<MeasureColumn>(unreadable);
        return unreadableText(measures_->columnName(which), isFeetOrInches(which),
                              QString::fromStdString(shown[which]),
                              document_->model().numberFormat());
    }
    return ::statusText(scaleStatus_, line, shown.values);
}

void MainWindow::updateStatus() {
    const QString text = statusText();
    if (status_->text() != text) status_->setText(text);
}

void MainWindow::syncAddLine() {
    addLineAction->setEnabled(document_->canAddLines());
}

void MainWindow::showAbout() {
    QMessageBox::about(
        this, tr("About Velmora"),
        tr("<p><b>Velmora %1</b></p>"
           "<p>Converts lengths between prototype feet, inches and millimetres and "
           "model millimetres and inches, at N 1:160 or any other scale.</p>"
           "<p>Licensed under the GNU General Public License, version 3 or later.</p>")
            .arg(QCoreApplication::applicationVersion().toHtmlEscaped()));
}

// ------------------------------------------------------------------ the document

void MainWindow::updateTitle() {
    const QString& path = filePath();
    if (path.isEmpty()) {
        setWindowTitle(QStringLiteral("Velmora"));
        setWindowModified(false);
        return;
    }
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] — Velmora"));
    setWindowModified(document_->isModified());
}

QFuture<bool> MainWindow::openFile(const QString& path) {
    return files_->openFile(path);
}

QFuture<bool> MainWindow::saveTo(const QString& path) {
    return files_->saveTo(path);
}

QFuture<bool> MainWindow::save() {
    return files_->save();
}

QString MainWindow::sheetAsText() const {
    // The captions head the columns; Source and Scale, as a file has them,
    // tell a paste or an Open which box each line was typed in and at what
    // scale, in the file's words.
    using sheet::Field, sheet::WordUse;
    const QStringList captions = columnHeadings(scale_).row();
    sheet::Headings headings;
    for (std::size_t column = 0; column < kColumnCount; ++column)
        headings.names[column] = captions.at(static_cast<qsizetype>(column)).toStdString();
    headings.names[sheet::indexOf(Field::Source)] =
        sheetWord(Field::Source, WordUse::File).toStdString();
    headings.names[sheet::indexOf(Field::Scale)] =
        sheetWord(Field::Scale, WordUse::File).toStdString();
    for (std::size_t column = 0; column < sheet::Headings::kSources; ++column)
        headings.sources[column] =
            sheetWord(static_cast<MeasureColumn>(column), WordUse::File).toStdString();
    return QString::fromStdString(sheet::writeSheetText(document_->model().sheet(), headings));
}

void MainWindow::print() {
    QPrinter printer;
    printer.setDocName(windowTitle().remove(QStringLiteral("[*]")));
    // Eight columns and the notes beside them read best across the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) printTo(printer);
}

void MainWindow::printTo(QPrinter& printer, QDate date) const {
    const QString& path = filePath();
    const QString fileName =
        path.isEmpty() ? QStringLiteral("Velmora") : QFileInfo(path).fileName();
    const ColumnHeadings columns = columnHeadings(scale_);
    const PrintedHeadings headings{
        path.isEmpty() ? fileName : fileName + QStringLiteral(" — Velmora"),
        fileName,
        locale_.toString(date, QLocale::ShortFormat),
        scale_.title(),
        columns.groups,
        columns.columns};
    printSheet(printer, document_->model(), headings);
}

void MainWindow::previewTemplates() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle().remove(QStringLiteral("[*]")));
    printer.setPageOrientation(QPageLayout::Portrait);
    // A printer brings its own paper; a PDF file takes the locale's.
    if (printer.outputFormat() == QPrinter::PdfFormat) printer.setPageSize(localPaper());
    askForTrueSize(printer);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { printTemplatesTo(*target); });
    preview.exec();
}

int MainWindow::printTemplatesTo(QPrinter& printer) const {
    const QString& path = filePath();
    const QString fileName =
        path.isEmpty() ? QStringLiteral("Velmora") : QFileInfo(path).fileName();
    return printTemplates(printer, document_->model().sheet(), document_->model().numberFormat(),
                          {scale_.title(), fileName}, scalesPages(printer));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!files_->mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Written only when the user changed it: a close at the size the window
    // opened at writes no settings.
    if (const QSize now = isMaximized() || isFullScreen() ? normalGeometry().size() : size();
        now != startSize_)
        settings_.setValue(kWindowSizeKey, now);
    if (journal_ != nullptr) journal_->close();
}

// ------------------------------------------------------------------ recovery

QFuture<bool> MainWindow::start(const QString& file, const QString& recoveryFolder) {
    journal_ = new recovery::Journal(*document_, recoveryFolder, recovery::writeWhole, this);
    connect(journal_, &recovery::Journal::failed, this, [this](int error) {
        statusBar()->showMessage(
            tr("Unsaved changes cannot be kept for recovery: %1").arg(qt_error_string(error)),
            kJournalMessageMs);
    });
    std::vector<recovery::Orphan> found = recovery::orphans(recoveryFolder);
    QStringList setAside;
    std::vector<recovery::Orphan> readable;
    for (recovery::Orphan& orphan : found) {
        const auto* why = std::get_if<recovery::Unreadable>(&orphan.content);
        if (why == nullptr) {
            readable.push_back(std::move(orphan));
            continue;
        }
        QString moved = recovery::setAside(orphan);
        if (moved.isEmpty()) moved = orphan.path;
        setAside << (*why == recovery::Unreadable::NewerVersion
                         ? tr("A recovery file written by a newer version of Velmora was set "
                              "aside as %1.")
                         : tr("A recovery file could not be read and was set aside as %1."))
                        .arg(QDir::toNativeSeparators(moved));
    }
    if (!setAside.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velmora"),
                                    setAside.join(u'\n'), QMessageBox::Ok, this);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }

    if (file.isEmpty()) {
        if (!readable.empty()) recover(std::move(readable.front()));
        return started();
    }
    const QString wanted = QFileInfo(file).canonicalFilePath();
    for (recovery::Orphan& orphan : readable) {
        const QString& kept = std::get<recovery::State>(orphan.content).document.filePath;
        if (kept.isEmpty() || wanted.isEmpty() || QFileInfo(kept).canonicalFilePath() != wanted)
            continue;
        askAboutRecovery(std::make_shared<recovery::Orphan>(std::move(orphan)), file);
        return started();
    }
    return openFile(file);
}

void MainWindow::recover(recovery::Orphan orphan) {
    recovery::State state = std::get<recovery::State>(std::move(orphan.content));
    Document::Kept& kept = state.document;
    const QString fileName = QFileInfo(kept.filePath).fileName();
    // Changes to a file that another program has changed since are kept
    // apart from it, never mixed into what it holds now.
    const bool apart = !kept.filePath.isEmpty() && changedSince(kept.filePath, kept.stamp);
    if (apart) {
        kept.filePath.clear();
        kept.stamp = {};
        kept.modified = true;
    }
    document_->restore(std::move(kept));
    journal_->adopt(std::move(orphan));
    statusBar()->showMessage(
        apart ? tr("Recovered the unsaved changes to %1 as a sheet of their own: %1 has changed "
                   "on disk since.")
                    .arg(fileName)
        : state.closed ? tr("This is the unsaved sheet you left; Clear All starts a blank one.")
                       : tr("Recovered the sheet as it was when Velmora stopped."),
        kJournalMessageMs);
}

void MainWindow::askAboutRecovery(std::shared_ptr<recovery::Orphan> orphan, const QString& file) {
    const recovery::State& state = std::get<recovery::State>(orphan->content);
    const QString fileName = QFileInfo(file).fileName();
    const QString when = locale_.toString(orphan->written, QLocale::ShortFormat);
    // The journal stays until the answer.
    const bool changedSince = ::changedSince(file, state.document.stamp);
    auto* question = new QMessageBox(
        QMessageBox::Question, QStringLiteral("Velmora"),
        changedSince
            ? tr("%1 had unsaved changes when Velmora stopped (%2), and the file has changed on "
                 "disk since. Recover the changes as a sheet of their own, or open the file as "
                 "it is?")
                  .arg(fileName, when)
            : tr("%1 had unsaved changes when Velmora stopped (%2). Recover them, or open the "
                 "file as it was saved?")
                  .arg(fileName, when),
        QMessageBox::NoButton, this);
    question->setTextFormat(Qt::PlainText);
    QPushButton* recoverButton =
        question->addButton(tr("Recover Changes"), QMessageBox::AcceptRole);
    // Neither button is Escape's: the user decides.
    QPushButton* openButton =
        question->addButton(tr("Open Saved File"), QMessageBox::DestructiveRole);
    question->setDefaultButton(recoverButton);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::finished, this,
            [this, question, recoverButton, openButton, orphan, file] {
                QAbstractButton* clicked = question->clickedButton();
                if (clicked == recoverButton) {
                    recover(std::move(*orphan));
                    return;
                }
                // Closed some other way, the changes wait for the next start.
                if (clicked == openButton) recovery::discard(*orphan);
                orphan->lock.reset();
                openFile(file);
            });
    question->open();
}
