/*
 * Runs the File menu's Open, Save and Save As as background jobs and ends each with a
 * QFuture<bool> that later steps chain on through after. Opening keeps one current Reading, whose
 * stop flag and byte count the reading thread shares with a progress dialog. Saving makes its
 * writer from the document first, may compare the file with its stamp, then writes with the file
 * actions disabled. A file watcher runs the same comparison when the file changes on disk.
 * closeAfterSave_ lets a window close wait for a running save.
 */
#include "window/FileActions.h"

#include "document/Document.h"
#include "window/FaultText.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPromise>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// A reading that takes longer shows its progress; how often its bar moves.
constexpr int kProgressAfterMs = 400;
constexpr int kProgressStepMs = 100;

using Promise = std::shared_ptr<QPromise<bool>>;

// Kept in a shared_ptr so that jobs and callbacks can all hold it and keep it later; its future
// stays unfinished until keep runs.
Promise promised() {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    return promise;
}

// after reads result() once the future finishes, so a promise here must end with a value, not
// merely be finished.
void keep(const Promise& promise, bool value) {
    promise->addResult(value);
    promise->finish();
}

// An already finished future, for a step that ends at once: a save refused while another runs, or
// a dialog the user cancelled.
QFuture<bool> ready(bool value) {
    const Promise promise = promised();
    keep(promise, value);
    return promise->future();
}

}  // namespace

// What a reading shares with its thread, which may outlive the window.
struct FileActions::Reading {
    // The reading job gets a pointer to this. Setting stop asks it to end, and the progress timer
    // polls bytesRead.
    sheet::ReadControl control;
    Promise promise = promised();
};

// The words are translated as the main window's, whose menu and dialogs these
// are.
FileActions::FileActions(Document& document, QMenu* menu, QWidget* window)
    : QObject(window), document_(document), window_(window) {
    openAction = menu->addAction(QCoreApplication::translate("MainWindow", "Open…"));
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, &FileActions::askOpen);
    saveAction = menu->addAction(QCoreApplication::translate("MainWindow", "Save"));
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this, &FileActions::save);
    saveAsAction = menu->addAction(QCoreApplication::translate("MainWindow", "Save As…"));
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAsAction, &QAction::triggered, this, &FileActions::saveAs);
    connect(&document_, &Document::fileChanged, this, &FileActions::watchFile);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileActions::fileChangedOnDisk);
}

// Sets stop for a reading still running and ends its future with false, so nothing waits on a read
// whose window is gone.
FileActions::~FileActions() {
    abandonReading();
}

// The watcher is a child of this object and deletes itself after the call. If this object goes
// first, the watcher goes with it and then never runs.
void FileActions::after(const QFuture<bool>& future, std::function<void(bool)> then) {
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->future().result());
    });
    watcher->setFuture(future);
}

// One path is watched at a time, and a sheet with no file is not watched. The empty note clears a
// "changed by another program" note about the previous file.
void FileActions::watchFile() {
    if (!watched_.isEmpty()) watcher_.removePath(watched_);
    watched_ = document_.filePath();
    if (!watched_.isEmpty()) watcher_.addPath(watched_);
    emit fileNote(QString());
}

void FileActions::fileChangedOnDisk() {
    // A program that saves by a rename puts a new file in place, which the
    // watcher has to be given again.
    if (!watcher_.files().contains(watched_)) watcher_.addPath(watched_);
    const std::optional<sheet::FileStamp>& stamp = document_.fileStamp();
    if (watched_.isEmpty() || !stamp) return;
    const QString path = watched_;
    jobs_.run<bool>(
        DiskJobs::Kind::Check,
        [file = QFile::encodeName(path).toStdString(), known = *stamp] {
            return sheet::changedSince(file, known);
        },
        [this, path, known = *stamp](bool changed) {
            // The answer is of a file and a stamp the sheet may have left
            // meanwhile.
            if (!changed || path != watched_ || document_.fileStamp() != known) return;
            emit fileNote(
                QCoreApplication::translate("MainWindow", "%1 was changed by another program.")
                    .arg(QFileInfo(path).fileName()));
        });
}

// open, not exec, so the caller goes on at once; the box deletes itself when closed.
void FileActions::showError(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velmora"), text,
                                QMessageBox::Ok, window_);
    // What a file holds is shown as it stands, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// With no reading current, this only removes the progress dialog. Otherwise it ends the open's
// future with false and forgets the reading, so the read's late result, no longer equal to
// reading_, is dropped.
void FileActions::abandonReading() {
    if (progress_) progress_->deleteLater();
    if (!reading_) return;
    reading_->control.stop = true;
    keep(reading_->promise, false);
    reading_.reset();
}

QFuture<bool> FileActions::openFile(const QString& path) {
    // The file asked for last is the one that opens.
    abandonReading();
    auto reading = std::make_shared<Reading>();
    reading_ = reading;
    auto* progress = new QProgressDialog(window_);
    progress_ = progress;
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setLabelText(
        QCoreApplication::translate("MainWindow", "Opening %1…").arg(QFileInfo(path).fileName()));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(kProgressAfterMs);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    // The bar counts thousandths of the file's size, capped at 999 so it never shows full before
    // the result is taken. For a 2000-byte file with 500 bytes read, 500 * 1000 / 2000 = 250.
    progress->setRange(0, 1000);
    progress->setValue(0);
    // At least 1, so an empty or unsizable file divides by 1, not 0.
    const qint64 size = std::max<qint64>(QFileInfo(path).size(), 1);
    // The bar follows the bytes read; the dialog shows once a moment passed.
    auto* step = new QTimer(progress);
    connect(step, &QTimer::timeout, progress, [progress, reading, size] {
        const auto bytes = static_cast<qint64>(reading->control.bytesRead.load());
        progress->setValue(static_cast<int>(std::min<qint64>(999, bytes * 1000 / size)));
    });
    step->start(kProgressStepMs);
    // A cancel from a dialog whose reading was already replaced leaves the newer reading alone.
    connect(progress, &QProgressDialog::canceled, this, [this, reading] {
        if (reading_ == reading) abandonReading();
    });

    const QFuture<bool> opened = reading->promise->future();
    jobs_.run<sheet::ReadResult>(
        DiskJobs::Kind::Read,
        [read = document_.reader(path), reading] { return read(&reading->control); },
        [this, path, reading](sheet::ReadResult result) {
            // A replaced or abandoned reading's result is dropped; its promise was kept false when
            // it was abandoned.
            if (reading_ != reading) return;
            reading_.reset();
            if (progress_) progress_->deleteLater();
            const std::optional<sheet::Fault> fault = document_.openRead(path, std::move(result));
            if (fault)
                showError(faultText(*fault));
            else
                emit fileNote(QString());
            keep(reading->promise, !fault);
        });
    return opened;
}

QFuture<bool> FileActions::saveTo(const QString& path) {
    return saveTo(path, document_.dialect());
}

void FileActions::setSaving(bool saving) {
    saving_ = saving;
    for (QAction* action : {openAction, saveAction, saveAsAction}) action->setEnabled(!saving);
}

QFuture<bool> FileActions::saveTo(const QString& path, const sheet::Dialect& dialect) {
    // Refused while another save runs.
    if (saving_) return ready(false);
    const Promise promise = promised();
    // The writer is made here, before the job starts, so the write takes the sheet as it is at
    // this call.
    write(path, dialect, document_.writer(path, dialect), promise);
    return promise->future();
}

void FileActions::write(const QString& path, const sheet::Dialect& dialect,
                        std::function<Document::Written()> writer, const Promise& promise) {
    setSaving(true);
    jobs_.run<Document::Written>(
        DiskJobs::Kind::Write, std::move(writer),
        [this, path, dialect, promise](Document::Written written) {
            // Cleared before the close below, so saving_ no longer holds that close back.
            setSaving(false);
            const std::optional<sheet::Fault> fault =
                document_.wrote(path, dialect, std::move(written));
            if (fault) {
                // A failed save keeps the window open with its error, even when a close was
                // waiting on it.
                closeAfterSave_ = false;
                showError(saveFaultText(QFileInfo(path).fileName(), *fault));
            } else {
                emit fileNote(QString());
            }
            keep(promise, !fault);
            if (std::exchange(closeAfterSave_, false)) window_->close();
        });
}

// Overwrite saves anyway and gives that save's result. Reload opens the file from disk and gives
// false, since nothing was saved. Cancel, the default, also gives false. Any answer but Overwrite
// drops a close that was waiting for the save.
QFuture<bool> FileActions::askOverwrite(const QString& path) {
    const Promise promise = promised();
    auto* question = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("Velmora"),
        QCoreApplication::translate("MainWindow",
                                    "%1 was changed by another program since it was opened "
                                    "or saved here. Overwrite it with this sheet, or reload "
                                    "it and lose the changes made here?")
            .arg(QFileInfo(path).fileName()),
        QMessageBox::Cancel, window_);
    question->setTextFormat(Qt::PlainText);
    question->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* const overwrite = question->addButton(
        QCoreApplication::translate("MainWindow", "Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* const reload = question->addButton(
        QCoreApplication::translate("MainWindow", "Reload"), QMessageBox::AcceptRole);
    question->setDefaultButton(QMessageBox::Cancel);
    connect(question, &QMessageBox::finished, this,
            [this, question, overwrite, reload, path, promise] {
                QAbstractButton* const clicked = question->clickedButton();
                if (clicked != overwrite) closeAfterSave_ = false;
                if (clicked == reload) {
                    openFile(path);
                    keep(promise, false);
                } else if (clicked == overwrite) {
                    after(saveTo(path), [promise](bool saved) { keep(promise, saved); });
                } else {
                    keep(promise, false);
                }
            });
    question->open();
    return promise->future();
}

QFuture<bool> FileActions::save() {
    if (document_.filePath().isEmpty()) return saveAs();
    if (saving_) return ready(false);
    const QString path = document_.filePath();
    const std::optional<sheet::FileStamp>& stamp = document_.fileStamp();
    // With no stamp there is nothing to compare, so the save goes straight ahead.
    if (!stamp) return saveTo(path);
    // The sheet is saved as it is when Save is chosen, whatever is typed
    // while the look at the file runs.
    const Promise promise = promised();
    auto writer = document_.writer(path, document_.dialect());
    setSaving(true);
    jobs_.run<bool>(
        DiskJobs::Kind::Check,
        [file = QFile::encodeName(path).toStdString(), known = *stamp] {
            return sheet::changedSince(file, known);
        },
        [this, path, promise, writer = std::move(writer)](bool changed) mutable {
            // Cleared before asking: Overwrite goes through saveTo, which refuses while saving_ is
            // set.
            setSaving(false);
            if (changed) {
                after(askOverwrite(path), [promise](bool saved) { keep(promise, saved); });
                return;
            }
            write(path, document_.dialect(), std::move(writer), promise);
        });
    return promise->future();
}

QFuture<bool> FileActions::saveAs() {
    if (saving_) return ready(false);
    // Each spreadsheet reads the numbers of one of the two kinds of .csv, so
    // the user says which; any other file goes as the sheet is now.
    const QString semicolons =
        QCoreApplication::translate("MainWindow", "CSV, semicolons and decimal commas (*.csv)");
    const QString commas =
        QCoreApplication::translate("MainWindow", "CSV, commas and points (*.csv)");
    const QString anyFile = QCoreApplication::translate("MainWindow", "All files (*)");
    QFileDialog dialog(window_, QCoreApplication::translate("MainWindow", "Save Sheet"),
                       document_.filePath(),
                       semicolons + QStringLiteral(";;") + commas + QStringLiteral(";;") + anyFile);
    // The kind the sheet is in comes selected. A file with tabs, or with
    // semicolons and points, is nearest the kind of its decimal sign: that is
    // what a spreadsheet reads a number by.
    dialog.selectNameFilter(document_.dialect().decimalComma ? semicolons : commas);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // "layout" becomes layout.csv before the dialog asks whether to replace
    // a file of that name.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return ready(false);
    QString path = dialog.selectedFiles().constFirst();
    // A desktop's own dialog may hand back the name as typed, having asked
    // about that name alone.
    if (!QFileInfo(path).fileName().contains(u'.')) {
        // "layout" becomes "layout.csv", and if that exists the user is asked here. "layout.v2"
        // has a dot and is kept as typed.
        path += QStringLiteral(".csv");
        if (QFileInfo::exists(path)) {
            QMessageBox question(QMessageBox::Warning, QStringLiteral("Velmora"),
                                 QCoreApplication::translate(
                                     "MainWindow", "%1 already exists. Do you want to replace it?")
                                     .arg(QFileInfo(path).fileName()),
                                 QMessageBox::Yes | QMessageBox::No, window_);
            question.setTextFormat(Qt::PlainText);
            question.setDefaultButton(QMessageBox::No);
            if (question.exec() != QMessageBox::Yes) return ready(false);
        }
    }
    // Semicolons gives kSemicolonDialect and commas gives kCommaDialect; All files keeps the
    // document's dialect.
    const QString chosen = dialog.selectedNameFilter();
    return saveTo(path, chosen == semicolons ? sheet::kSemicolonDialect
                        : chosen == commas   ? sheet::kCommaDialect
                                             : document_.dialect());
}

// Go means the sheet may be set aside now, Save that it must be saved first, and Stop that the
// user cancelled. Escape or closing the box falls to the default and stops.
FileActions::Aside FileActions::askSetAside() {
    // A sheet that never had a file goes without asking; one with a file and
    // unsaved changes asks first.
    if (document_.filePath().isEmpty() || !document_.isModified()) return Aside::Go;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Velmora"),
                         QCoreApplication::translate("MainWindow", "Save the changes to %1?")
                             .arg(QFileInfo(document_.filePath()).fileName()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_);
    question.setTextFormat(Qt::PlainText);
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
        case QMessageBox::Save:
            return Aside::Save;
        case QMessageBox::Discard:
            return Aside::Go;
        default:
            return Aside::Stop;
    }
}

// True only when the window may close now. During a save, or after the user answers Save,
// closeAfterSave_ makes write's callback close the window once the save succeeds; a failed save
// clears it.
bool FileActions::mayClose() {
    if (saving_) {
        closeAfterSave_ = true;
        return false;
    }
    switch (askSetAside()) {
        case Aside::Go:
            // A reading is of a file the user may open again; one that hangs
            // must not keep the program.
            abandonReading();
            return true;
        case Aside::Save:
            closeAfterSave_ = true;
            save();
            return false;
        case Aside::Stop:
            break;
    }
    return false;
}

// After Save, the file dialog shows only once the save has succeeded; a failed or refused save
// leaves the sheet as it is.
void FileActions::askOpen() {
    switch (askSetAside()) {
        case Aside::Go:
            chooseAndOpen();
            return;
        case Aside::Save:
            after(save(), [this](bool saved) {
                if (saved) chooseAndOpen();
            });
            return;
        case Aside::Stop:
            return;
    }
}

// Starts in the current file's folder; a cancelled dialog gives an empty path, and nothing opens.
void FileActions::chooseAndOpen() {
    const QString path = QFileDialog::getOpenFileName(
        window_, QCoreApplication::translate("MainWindow", "Open Sheet"),
        QFileInfo(document_.filePath()).path(),
        QCoreApplication::translate("MainWindow", "Sheets (*.csv);;All files (*)"));
    if (!path.isEmpty()) openFile(path);
}
