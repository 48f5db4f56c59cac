#include "window/FileActions.h"

#include "document/Document.h"
#include "window/FaultText.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// A reading that takes longer shows its progress; how often it is looked at.
constexpr int kProgressAfterMs = 400;
constexpr int kProgressPollMs = 20;

}  // namespace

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
    if (!document_.fileChangedOnDisk()) return;
    emit fileNote(QCoreApplication::translate("MainWindow", "%1 was changed by another program.")
                      .arg(QFileInfo(watched_).fileName()));
}

void FileActions::showError(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velmora"), text,
                                QMessageBox::Ok, window_);
    // What a file holds is shown as it stands, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool FileActions::openFile(const QString& path) {
    // The file is read on a thread of its own while the window goes on; a
    // reading that takes longer than a moment shows its progress and may be
    // cancelled, and the sheet changes only once the whole file is read.
    const auto read = document_.reader(path);
    sheet::ReadControl control;
    std::atomic<bool> done = false;
    sheet::ReadResult result;
    std::thread reading([&] {
        result = read(&control);
        done = true;
    });
    {
        QProgressDialog progress(window_);
        progress.setLabelText(QCoreApplication::translate("MainWindow", "Opening %1…")
                                  .arg(QFileInfo(path).fileName()));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(kProgressAfterMs);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setRange(0, 1000);
        const qint64 size = std::max<qint64>(QFileInfo(path).size(), 1);
        QEventLoop waiting;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &waiting, [&] {
            if (done) {
                waiting.quit();
                return;
            }
            const auto bytes = static_cast<qint64>(control.bytesRead.load());
            progress.setValue(static_cast<int>(std::min<qint64>(999, bytes * 1000 / size)));
        });
        connect(&progress, &QProgressDialog::canceled, &waiting, [&] { control.stop = true; });
        poll.start(kProgressPollMs);
        if (!done) waiting.exec();
    }
    reading.join();
    if (control.stop) return false;
    if (const std::optional<sheet::Fault> fault = document_.openRead(path, std::move(result))) {
        showError(faultText(*fault));
        return false;
    }
    emit fileNote(QString());
    return true;
}

bool FileActions::saveTo(const QString& path) {
    return saveTo(path, document_.dialect());
}

bool FileActions::saveTo(const QString& path, const sheet::Dialect& dialect) {
    if (const std::optional<sheet::Fault> fault = document_.saveTo(path, dialect)) {
        showError(saveFaultText(QFileInfo(path).fileName(), *fault));
        return false;
    }
    emit fileNote(QString());
    return true;
}

bool FileActions::save() {
    if (document_.filePath().isEmpty()) {
        saveAs();
        return !document_.filePath().isEmpty() && !document_.isModified();
    }
    const QString path = document_.filePath();
    if (document_.fileChangedOnDisk()) {
        QMessageBox question(
            QMessageBox::Warning, QStringLiteral("Velmora"),
            QCoreApplication::translate("MainWindow",
                                        "%1 was changed by another program since it was opened "
                                        "or saved here. Overwrite it with this sheet, or reload "
                                        "it and lose the changes made here?")
                .arg(QFileInfo(path).fileName()),
            QMessageBox::Cancel, window_);
        question.setTextFormat(Qt::PlainText);
        QPushButton* const overwrite = question.addButton(
            QCoreApplication::translate("MainWindow", "Overwrite"), QMessageBox::DestructiveRole);
        QPushButton* const reload = question.addButton(
            QCoreApplication::translate("MainWindow", "Reload"), QMessageBox::AcceptRole);
        question.setDefaultButton(QMessageBox::Cancel);
        question.exec();
        if (question.clickedButton() == reload) {
            openFile(path);
            return false;
        }
        if (question.clickedButton() != overwrite) return false;
    }
    return saveTo(path);
}

void FileActions::saveAs() {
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().constFirst();
    // A desktop's own dialog may hand back the name as typed, having asked
    // about that name alone.
    if (!QFileInfo(path).fileName().contains(u'.')) {
        path += QStringLiteral(".csv");
        if (QFileInfo::exists(path)) {
            QMessageBox question(QMessageBox::Warning, QStringLiteral("Velmora"),
                                 QCoreApplication::translate(
                                     "MainWindow", "%1 already exists. Do you want to replace it?")
                                     .arg(QFileInfo(path).fileName()),
                                 QMessageBox::Yes | QMessageBox::No, window_);
            question.setTextFormat(Qt::PlainText);
            question.setDefaultButton(QMessageBox::No);
            if (question.exec() != QMessageBox::Yes) return;
        }
    }
    const QString chosen = dialog.selectedNameFilter();
    saveTo(path, chosen == semicolons ? sheet::kSemicolonDialect
                 : chosen == commas   ? sheet::kCommaDialect
                                      : document_.dialect());
}

bool FileActions::maySetChangesAside() {
    // A sheet that never had a file goes without asking; one with a file and
    // unsaved changes asks first.
    if (document_.filePath().isEmpty() || !document_.isModified()) return true;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Velmora"),
                         QCoreApplication::translate("MainWindow", "Save the changes to %1?")
                             .arg(QFileInfo(document_.filePath()).fileName()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_);
    question.setTextFormat(Qt::PlainText);
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
        case QMessageBox::Save:
            return save();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

void FileActions::askOpen() {
    if (!maySetChangesAside()) return;
    const QString path = QFileDialog::getOpenFileName(
        window_, QCoreApplication::translate("MainWindow", "Open Sheet"),
        QFileInfo(document_.filePath()).path(),
        QCoreApplication::translate("MainWindow", "Sheets (*.csv);;All files (*)"));
    if (!path.isEmpty()) openFile(path);
}
