// Help > Keyboard Shortcuts: every key the program answers, made from the
// actions and menus themselves, so that the list names the keys they really
// have, in the words the menus use.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

class QAction;
class QMenuBar;
class QWidget;

// One row of the list: keys and what they do.
struct ShortcutRow {
    QList<QKeySequence> keys;
    // For each key, the action it triggers: a menu's own action for the key
    // that opens the menu, none for a key of the boxes (Tab, Escape, ...).
    QList<QAction*> actions;
    QString what;

    // The keys as the menus write them in the user's language ("Strg+L"),
    // ", " between them.
    QString keyText() const;
};

// The actions that have keys, in the order the list names them.
struct ShortcutActions {
    QAction *addLine, *open, *save, *saveAs, *copySheet, *print, *undo, *redo, *compareScales,
        *quit, *shortcuts;
};

// The rows: the keys of the boxes, the actions' keys, and each menu of
// `menus` opened by its mnemonic.
std::vector<ShortcutRow> shortcutRows(const QMenuBar& menus, const ShortcutActions& actions);

// Shows the rows in a dialog over parent, and returns once it is closed.
void showShortcutList(QWidget* parent, const std::vector<ShortcutRow>& rows);
