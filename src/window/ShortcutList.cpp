/*
 * Builds the rows of the keyboard shortcut list and shows them in a dialog. keysRow makes rows for
 * the boxes' own keys, which have no action. actionsRow reads each action's current shortcuts and
 * texts, and shortcutRows adds one row per menu-bar menu that has a mnemonic. In every row, keys
 * and actions stay parallel, with one action entry per key. showShortcutList turns the rows into
 * an HTML table.
 */
#include "window/ShortcutList.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStringList>

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("ShortcutList", text);
}

// Keys that no action has: the boxes' own.
ShortcutRow keysRow(QList<QKeySequence> keys, const char* what) {
    ShortcutRow row{std::move(keys), {}, translated(what)};
    // One null entry per key keeps actions exactly as long as keys.
    for (qsizetype i = 0; i < row.keys.size(); ++i) row.actions.append(nullptr);
    return row;
}

// An action's text as the list names it: without its mnemonic's mark and
// the dots that promise a dialog.
QString plainText(const QAction* action) {
    QString text = action->text();
    // Escaped pairs go first, so any lone "&" left afterwards is a mnemonic mark: "&Save As…"
    // becomes "Save As".
    text.remove(QStringLiteral("&&"));
    text.remove(u'&');
    if (text.endsWith(u'…')) text.chop(1);
    return text.trimmed();
}

// Every key of the actions; `what` names them, or their own texts do.
ShortcutRow actionsRow(std::initializer_list<QAction*> actions, const char* what = nullptr) {
    ShortcutRow row;
    QStringList names;
    for (QAction* action : actions) {
        // An action with several shortcuts adds each one, paired with that action. An action with
        // none adds no key, but its text still joins the row's name, as in "Open, Save, Save As".
        for (const QKeySequence& key : action->shortcuts()) {
            row.keys.append(key);
            row.actions.append(action);
        }
        names << plainText(action);
    }
    row.what = what != nullptr ? translated(what) : names.join(QStringLiteral(", "));
    return row;
}

}  // namespace

QString ShortcutRow::keyText() const {
    QStringList texts;
    // NativeText spells each key as the platform's menus do, in the user's language.
    for (const QKeySequence& key : keys) texts << key.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral(", "));
}

std::vector<ShortcutRow> shortcutRows(const QMenuBar& menus, const ShortcutActions& actions) {
    std::vector<ShortcutRow> rows{
        keysRow({QKeySequence(Qt::Key_Tab), QKeySequence(Qt::SHIFT | Qt::Key_Tab)},
                QT_TRANSLATE_NOOP("ShortcutList", "Next or previous box")),
        keysRow({QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Down)},
                QT_TRANSLATE_NOOP("ShortcutList", "Same box of the line above or below")),
        keysRow({QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_PageDown)},
                QT_TRANSLATE_NOOP("ShortcutList",
                                  "Same box, as many lines up or down as the window shows")),
        keysRow({QKeySequence(Qt::CTRL | Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_End)},
                QT_TRANSLATE_NOOP("ShortcutList",
                                  "Same box of the first line, or of the last "
                                  "line that holds anything")),
        keysRow({QKeySequence(Qt::Key_Escape)},
                QT_TRANSLATE_NOOP("ShortcutList", "Clear the line of the focused box")),
        actionsRow({actions.addLine}),
        actionsRow({actions.open, actions.save, actions.saveAs}),
        actionsRow({actions.copySheet}),
        actionsRow({actions.print}),
        actionsRow({actions.undo, actions.redo},
                   QT_TRANSLATE_NOOP("ShortcutList",
                                     "Undo, Redo (Clear All, Clear Line, Open, Paste, a scale "
                                     "chosen in Compare Scales)")),
        actionsRow({actions.compareScales},
                   QT_TRANSLATE_NOOP("ShortcutList", "Open or close Compare Scales")),
        actionsRow({actions.quit}),
        actionsRow({actions.shortcuts}, QT_TRANSLATE_NOOP("ShortcutList", "This list")),
    };
    // Each menu by the key its title marks, in the menu bar's words.
    for (QAction* menu : menus.actions()) {
        // mnemonic() gives the key of the title's "&"-marked letter. An action without a submenu,
        // or a title without a mark, gets no row.
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        if (menu->menu() == nullptr || key.isEmpty()) continue;
        rows.push_back(
            {{key},
             {menu},
             translated(QT_TRANSLATE_NOOP("ShortcutList", "The %1 menu")).arg(plainText(menu))});
    }
    // An action the platform gave no key is not listed.
    std::erase_if(rows, [](const ShortcutRow& row) { return row.keys.isEmpty(); });
    // This row is pushed after the erase, so it always ends the list.
    rows.push_back(
        keysRow({QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_C),
                 QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_V)},
                QT_TRANSLATE_NOOP("ShortcutList", "Select all, copy, cut, paste in a box")));
    return rows;
}

void showShortcutList(QWidget* parent, const std::vector<ShortcutRow>& rows) {
    QString table;
    // Both cells are escaped, so a "<" or "&" in a key or a translation shows as text rather than
    // being read as markup.
    for (const ShortcutRow& row : rows)
        table += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                     .arg(row.keyText().toHtmlEscaped(), row.what.toHtmlEscaped());
    QMessageBox box(QMessageBox::NoIcon,
                    QCoreApplication::translate("ShortcutList", "Keyboard Shortcuts"),
                    QStringLiteral("<table cellspacing=\"6\">%1</table>").arg(table),
                    QMessageBox::Close, parent);
    // The format is set explicitly, so Qt renders the table instead of guessing whether the text
    // is rich.
    box.setTextFormat(Qt::RichText);
    box.exec();
}
