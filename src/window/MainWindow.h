// The program's main window: a menu bar over the measure area (frmMeasure,
// which keeps its own layout and handlers) and a status bar under it that
// reads the focused line as a ruler shows it.
//
// The window holds the document (Document: the sheet model, its file and its
// undo stack) and wires it to the measure area, the menus and the status
// bar. Its parts live in files of their own: the Scale menu (ScaleMenu),
// Open, Save and the question before changes are set aside (FileActions),
// the column headings that the captions, Copy Sheet and Print share
// (ColumnHeadings), printing, the templates at true size (TemplatePrinting),
// the custom scale, the shortcut list and the status text.
//
// The scale in force is the model's. The window names it, and remembers the
// user's choice for the next start: it is read from the settings once, at
// construction, and written back whenever the document's chosen scale
// (Document::chosenRatio) changes, by a choice or by its undo or redo. A
// file's scale is never remembered.
#pragma once

#include "document/Document.h"
#include "window/Scale.h"
#include "window/ShortcutList.h"
#include "window/UserScales.h"
#include "window/frmMeasure.h"

#include <QCoreApplication>
#include <QDate>
#include <QFuture>
#include <QLocale>
#include <QMainWindow>

#include <memory>
#include <vector>

namespace recovery {
class Journal;
struct Orphan;
}  // namespace recovery
class CompareScalesPanel;
struct ComparedScale;
class FileActions;
class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QSettings;
class ScaleMenu;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // Reads the scale from `settings`, which must outlive the window, and
    // writes it there when the user's choice in force changes.
    explicit MainWindow(QSettings& settings, const QLocale& locale = QLocale::system(),
                        int maxLines = sheet::kMaxLines);
    ~MainWindow() override;

    frmMeasure* measures() const noexcept { return measures_; }
    Document& document() noexcept { return *document_; }
    const ScaleChoice& scale() const noexcept { return scale_; }
    // The user chose the scale from the Scale menu: the sheet is at that
    // scale, as an undoable step, and the next start begins with it unless
    // the step is undone.
    void setScale(const ScaleChoice& scale);
    // What the status bar shows.
    QString statusText() const;

    // Asks for a custom ratio, in a dialog that refuses anything outside
    // kMinRatio to kMaxRatio; returns at once, the dialog stays open.
    void askCustomScale();

    // Keeps the sheet in a journal in `recoveryFolder` from now on, and
    // brings back what a journal there kept of a window that closed unsaved
    // or stopped. Without `file`, the newest such sheet comes back; with one,
    // the file opens, after the question whether to recover the unsaved
    // changes a journal kept of it (asked in a dialog of its own, which opens
    // the file or recovers once answered). The file is read while the window
    // goes on; the future gives false once a file in error is told in a
    // message box, and true once the sheet is ready otherwise.
    QFuture<bool> start(const QString& file, const QString& recoveryFolder);
    recovery::Journal* journal() const noexcept { return journal_; }

    // Open, Save and Save As as FileActions runs them, while the window goes
    // on: each future gives whether it succeeded.
    QFuture<bool> openFile(const QString& path);
    QFuture<bool> saveTo(const QString& path);
    QFuture<bool> save();
    FileActions& files() noexcept { return *files_; }
    // The sheet's file; empty until it is opened or saved.
    const QString& filePath() const noexcept { return document_->filePath(); }
    // The lines that hold anything, as tab-separated text under a header
    // row of the column headings with the scale: what Copy Sheet copies.
    QString sheetAsText() const;
    // The title, the scale and a table of the lines that hold anything, on
    // as many pages as they need, the heading repeated on each and the file,
    // `date` and the page at each foot.
    void printTo(QPrinter& printer, QDate date = QDate::currentDate()) const;
    // The lines' templates at true size (printTemplates), saying so on
    // every page when the printer's settings scale the pages; gives the
    // number of pages.
    int printTemplatesTo(QPrinter& printer) const;
    const History& history() const noexcept { return document_->history(); }
    // What Help › Keyboard Shortcuts lists: the keys of the boxes, the
    // actions' own and the menus' mnemonics.
    std::vector<ShortcutRow> shortcutRows() const;

    QAction* addLineAction;
    QAction* clearAllAction;
    QAction* quitAction;
    QAction* customScaleAction;
    QMenu* moreScalesMenu;
    // Scale › Manage Scales…: renames and removes the user's own scales.
    QAction* manageScalesAction;
    // View › Compare Scales (F4): opens and closes the panel.
    QAction* compareScalesAction;
    QAction* shortcutsAction;
    QAction* aboutAction;
    QAction* openAction;
    QAction* saveAction;
    QAction* saveAsAction;
    QAction* copySheetAction;
    QAction* printAction;
    // Sheet › Print Templates…: the lines as strips at true size, in a
    // print preview.
    QAction* printTemplatesAction;
    QAction* undoAction;
    QAction* redoAction;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void linesChanged(int first, int end);
    // Remembers the scale the user chose that is in force, for the next
    // start.
    void rememberScale();

    void createMenus();
    // Names the model's scale in the menu, the measure area and the status
    // bar.
    void showScale();
    void updateTitle();
    void print();
    void previewTemplates();
    void updateStatus();
    // Shows the scales, the sheet's scale and the focused line in the
    // Compare Scales panel while it is open.
    void updateComparison();
    std::vector<ComparedScale> comparedScales() const;
    // Makes a docked Compare Scales panel wide or tall enough to show its
    // columns and some rows, and the window with it, so that the sheet keeps
    // its size.
    void fitComparison();
    // Keeps `scales` as the user's own, in the settings and the menu.
    void keepScales(std::vector<UserScale> scales);
    void manageScales();
    void syncAddLine();
    // Makes the window no larger than the screen's room for it.
    void fitToScreen();
    void showAbout();
    // Restores the sheet an orphaned journal kept, and journals there from
    // now on; a file changed on disk since makes it a sheet of its own.
    void recover(recovery::Orphan orphan);
    void askAboutRecovery(std::shared_ptr<recovery::Orphan> orphan, const QString& file);

    QSettings& settings_;
    QLocale locale_;
    std::unique_ptr<Document> document_;
    frmMeasure* measures_;
    QLabel* status_;
    FileActions* files_ = nullptr;
    ScaleMenu* scaleMenu_ = nullptr;
    // The user's own scales, as the settings keep them.
    std::vector<UserScale> kept_;
    CompareScalesPanel* compare_ = nullptr;
    bool comparedOnce_ = false;
    // The line the panel shows: the focused one, or the one focused last
    // while the focus is elsewhere (in the panel itself, say).
    int comparedLine_ = -1;
    ScaleChoice scale_;
    // "Scale HO 1:87.1": the status bar's start, made once per scale rather
    // than on every keystroke.
    QString scaleStatus_;
    QMetaObject::Connection focusWatch_;
    recovery::Journal* journal_ = nullptr;
    // The size the window opened at: its own, or the one the user left.
    QSize startSize_;
};
