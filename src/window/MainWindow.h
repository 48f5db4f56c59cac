// The program's main window: a menu bar over the measure area (frmMeasure,
// which keeps its own layout and handlers) and a status bar under it that
// reads the focused line as a ruler shows it.
//
// The scale in force belongs to this window: it is read from the settings
// once, at construction, and written back whenever the user picks another.
//
// The sheet is also a document: it opens from and saves to a sheet file
// (src/sheet), copies to the clipboard as tab-separated text and prints.
// "Clear All", Escape and Open can be undone: each keeps what it replaced,
// and undo and redo swap that with what the window shows.
#pragma once

#include "window/frmMeasure.h"

#include <QLocale>
#include <QMainWindow>

#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QPrinter;
class QSettings;
class QUndoStack;

namespace sheet {
struct Sheet;
}

// A scale as the user picks it: one of measure::kScales, or a custom ratio.
struct ScaleChoice {
    std::optional<int> preset;  // index into measure::kScales; none for custom
    double ratio = 160;

    static ScaleChoice fromRatio(double ratio);
    // "HO", "N" for a preset; "1:20.3" for a custom ratio.
    QString name() const;
    // "HO 1:87.1"; "1:20.3" for a custom ratio.
    QString title() const;
    // What heads the model columns: "NScale" at N 1:160, the title otherwise.
    QString caption() const;
    bool operator==(const ScaleChoice&) const = default;
};

class MainWindow final : public QMainWindow {
public:
    // Reads the scale from `settings`, which must outlive the window, and
    // writes it there when the user changes it.
    explicit MainWindow(QSettings& settings, const QLocale& locale = QLocale::system(),
                        int maxLines = frmMeasure::kMaxLines);
    ~MainWindow() override;

    frmMeasure* measures() const noexcept { return measures_; }
    const ScaleChoice& scale() const noexcept { return scale_; }
    void setScale(const ScaleChoice& scale);
    // What the status bar shows.
    QString statusText() const;

    // Asks for a custom ratio, in a dialog that refuses anything outside
    // kMinRatio to kMaxRatio; returns at once, the dialog stays open.
    void askCustomScale();

    // Replaces the sheet with the file's lines and scale; lines are added as
    // needed and never removed. A file in error changes nothing: the error
    // is shown in a message box and false returned.
    bool openFile(const QString& path);
    // Writes the sheet to the file through a temporary one, so that a failed
    // save (shown in a message box) leaves the file as it was.
    bool saveTo(const QString& path);
    // Save to the sheet's file, or Save As when it has none.
    bool save();
    // The sheet's file; empty until it is opened or saved.
    const QString& filePath() const noexcept { return filePath_; }
    // The lines that hold anything, as tab-separated text under a header
    // row of the column headings with the scale: what Copy Sheet copies.
    QString sheetAsText() const;
    // The title, the scale and a table of the lines that hold anything, on
    // as many pages as they need, the heading repeated on each.
    void printTo(QPrinter& printer) const;
    QUndoStack* undoStack() const noexcept { return undo_; }

    QAction* addLineAction;
    QAction* clearAllAction;
    QAction* quitAction;
    QAction* customScaleAction;
    QAction* shortcutsAction;
    QAction* aboutAction;
    QAction* openAction;
    QAction* saveAction;
    QAction* saveAsAction;
    QAction* copySheetAction;
    QAction* printAction;
    QAction* undoAction;
    QAction* redoAction;

    // What the window shows of its sheet: lines that hold anything (by
    // index), the scale and the file. Undo and redo swap it.
    struct Snapshot {
        std::vector<std::pair<int, LineState>> lines;
        // Set when the snapshot is of this line alone (and not of the scale
        // or the file).
        std::optional<int> onlyLine;
        ScaleChoice scale;
        QString filePath;
        bool modified = false;
    };
    Snapshot snapshot(std::optional<int> onlyLine = std::nullopt) const;
    void restore(const Snapshot& state);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void showError(const QString& text);
    void updateTitle();
    void sheetChanged();
    void saveAs();
    void askOpen();
    void print();
    sheet::Sheet currentSheet() const;
    QStringList headings() const;
    void updateStatus();
    // The same for the line of the focused box, already found (-1 for none).
    void updateStatus(int focusedLine);
    QString statusText(int focusedLine) const;
    // The line of the focused box, or -1 when no line box has the focus.
    int focusedLine() const;
    void syncAddLine();
    void showShortcuts();
    void showAbout();

    QSettings& settings_;
    QLocale locale_;
    frmMeasure* measures_;
    QLabel* status_;
    QActionGroup* scaleGroup_;
    QUndoStack* undo_;
    ScaleChoice scale_;
    // "Scale HO 1:87.1": the status bar's start, made once per scale rather
    // than on every keystroke.
    QString scaleStatus_;
    QString filePath_;
    // Set while the window itself rewrites the sheet (opening, undoing), so
    // that those writes do not count as the user's changes.
    bool restoring_ = false;
    QMetaObject::Connection focusWatch_;
};
