// The sheet's file, as the Sheet menu offers it: Open…, Save and Save As…,
// the message a failed open or save shows, and the question whether to save
// the changes before the sheet is replaced or closed.
//
// A file that another program changed since the sheet was opened or saved is
// never overwritten without a word: Save asks first whether to overwrite it,
// reload it (a step that Undo takes back) or cancel; and while the window is
// open, a change is noticed as it happens and told (fileNote).
#pragma once

#include "sheet/dialect.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class Document;
class QAction;
class QMenu;
class QWidget;

class FileActions final : public QObject {
    Q_OBJECT

public:
    // Adds Open…, Save and Save As… to `menu`. `document` and `window`, over
    // which every dialog and message stands, must outlive this.
    FileActions(Document& document, QMenu* menu, QWidget* window);

    // Replaces the sheet with the file's lines and scale; lines are added as
    // needed and never removed. The file is read while the window goes on
    // (its events are handled meanwhile), with a progress dialog whose
    // Cancel ends the reading when it takes longer than a moment. A file in
    // error changes nothing: the error is shown in a message box and false
    // returned; a cancelled reading changes nothing and gives false.
    bool openFile(const QString& path);
    // Writes the sheet to the file through a temporary one, so that a failed
    // save (shown in a message box) leaves the file as it was; in the
    // document's dialect, or in `dialect`, which the document then keeps.
    bool saveTo(const QString& path);
    bool saveTo(const QString& path, const sheet::Dialect& dialect);
    // Save to the sheet's file, or Save As when it has none; asks first when
    // another program changed the file.
    bool save();
    // Asks for a file name and the kind of .csv, semicolons and decimal
    // commas or commas and points (the sheet's own selected), and saves
    // there in that kind, which the saves after keep.
    void saveAs();
    // Asks Save, Discard or Cancel when the sheet has a file and unsaved
    // changes; true when the sheet may now be replaced or closed.
    bool maySetChangesAside();
    // Asks for a sheet to open, once the changes may be set aside.
    void askOpen();

    QAction* openAction;
    QAction* saveAction;
    QAction* saveAsAction;

signals:
    // What the status bar says of the sheet's file: that another program
    // changed it, or empty once the sheet and the file are in step again.
    void fileNote(const QString& text);

private:
    void showError(const QString& text);
    // Watches the sheet's file, whose path the document now holds.
    void watchFile();
    void fileChangedOnDisk();

    QFileSystemWatcher watcher_;
    QString watched_;

    Document& document_;
    QWidget* window_;
};
