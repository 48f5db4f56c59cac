// The sheet's file, as the Sheet menu offers it: Open…, Save and Save As…,
// the message a failed open or save shows, and the question whether to save
// the changes before the sheet is replaced or closed.
//
// Nothing here waits on the disk: reading, writing and the look whether the
// file changed are jobs (DiskJobs) that report back while the window goes
// on. While a save runs, Open…, Save and Save As… are disabled, and what is
// typed meanwhile is kept and leaves the sheet unsaved; the file holds the
// sheet as it was when Save was chosen. A second Open… while one reads
// replaces it: the file asked for last is the one that opens.
//
// A file that another program changed since the sheet was opened or saved is
// never overwritten without a word: Save asks first whether to overwrite it,
// reload it (a step that Undo takes back) or cancel; and while the window is
// open, a change is noticed as it happens and told (fileNote).
#pragma once

#include "document/Document.h"
#include "sheet/dialect.h"
#include "window/DiskJobs.h"

#include <QFileSystemWatcher>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QProgressDialog;
class QWidget;

class FileActions final : public QObject {
    Q_OBJECT

public:
    // Adds Open…, Save and Save As… to `menu`. `document` and `window`, over
    // which every dialog and message stands, must outlive this.
    FileActions(Document& document, QMenu* menu, QWidget* window);
    ~FileActions() override;

    // Replaces the sheet with the file's lines and scale; lines are added as
    // needed and never removed. The file is read while the window goes on,
    // with a progress dialog whose Cancel ends the reading when it takes
    // longer than a moment. The future gives true once the sheet holds the
    // file; a file in error changes nothing (the error is shown in a message
    // box) and gives false, and so does a reading cancelled or replaced by a
    // newer one.
    QFuture<bool> openFile(const QString& path);
    // Writes the sheet as it is now to the file through a temporary one, so
    // that a failed save (shown in a message box) leaves the file as it was;
    // in the document's dialect, or in `dialect`, which the document then
    // keeps. The future gives whether the file was written; false at once
    // while another save runs.
    QFuture<bool> saveTo(const QString& path);
    QFuture<bool> saveTo(const QString& path, const sheet::Dialect& dialect);
    // Save to the sheet's file, or Save As when it has none; asks first when
    // another program changed the file.
    QFuture<bool> save();
    // Asks for a file name and the kind of .csv, semicolons and decimal
    // commas or commas and points (the sheet's own selected), and saves
    // there in that kind, which the saves after keep.
    QFuture<bool> saveAs();
    // Asks for a sheet to open, once the changes may be set aside.
    void askOpen();
    // Whether the window may close now. A save in progress is waited for,
    // and the window closed once it succeeds; a reading is abandoned.
    bool mayClose();
    bool saving() const noexcept { return saving_; }

    // Where the jobs run; a test slows or hangs the disk through it.
    DiskJobs& jobs() noexcept { return jobs_; }

    QAction* openAction;
    QAction* saveAction;
    QAction* saveAsAction;

signals:
    // What the status bar says of the sheet's file: that another program
    // changed it, or empty once the sheet and the file are in step again.
    void fileNote(const QString& text);

private:
    struct Reading;
    void showError(const QString& text);
    // Watches the sheet's file, whose path the document now holds.
    void watchFile();
    void fileChangedOnDisk();
    // Asks whether to overwrite the file another program changed; gives the
    // future of what the user chose.
    QFuture<bool> askOverwrite(const QString& path);
    void setSaving(bool saving);
    // Ends the reading in progress, if any, whose future gives false.
    void abandonReading();
    enum class Aside { Go, Save, Stop };
    // Asks Save, Discard or Cancel when the sheet has a file and unsaved
    // changes: Go when it may be set aside now (Discard, or nothing to ask).
    Aside askSetAside();
    // Asks for a sheet to open and opens it.
    void chooseAndOpen();
    // Writes through `writer` as one save, which keeps `promise`.
    void write(const QString& path, const sheet::Dialect& dialect,
               std::function<Document::Written()> writer,
               const std::shared_ptr<QPromise<bool>>& promise);
    // Calls `then` with the future's result once it has one.
    void after(const QFuture<bool>& future, std::function<void(bool)> then);

    DiskJobs jobs_;
    QFileSystemWatcher watcher_;
    QString watched_;
    bool saving_ = false;
    // The window closes once the save in progress has succeeded.
    bool closeAfterSave_ = false;
    std::shared_ptr<Reading> reading_;
    QPointer<QProgressDialog> progress_;

    Document& document_;
    QWidget* window_;
};
