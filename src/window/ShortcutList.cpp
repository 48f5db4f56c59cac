#include "window/ShortcutList.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

namespace {

constexpr const char* kShortcuts[][2] = {
    {"Tab, Shift+Tab", QT_TRANSLATE_NOOP("ShortcutList", "Next or previous box")},
    {"Up, Down", QT_TRANSLATE_NOOP("ShortcutList", "Same box of the line above or below")},
    {"Page Up, Page Down",
     QT_TRANSLATE_NOOP("ShortcutList", "Same box, as many lines up or down as the window shows")},
    {"Ctrl+Home, Ctrl+End",
     QT_TRANSLATE_NOOP("ShortcutList",
                       "Same box of the first line, or of the last line that holds anything")},
    {"Escape", QT_TRANSLATE_NOOP("ShortcutList", "Clear the line of the focused box")},
    {"Ctrl+L", QT_TRANSLATE_NOOP("ShortcutList", "Add Line")},
    {"Ctrl+O, Ctrl+S, Ctrl+Shift+S", QT_TRANSLATE_NOOP("ShortcutList", "Open, Save, Save As")},
    {"Ctrl+Shift+C", QT_TRANSLATE_NOOP("ShortcutList", "Copy Sheet")},
    {"Ctrl+P", QT_TRANSLATE_NOOP("ShortcutList", "Print")},
    {"Ctrl+Z, Ctrl+Shift+Z",
     QT_TRANSLATE_NOOP("ShortcutList",
                       "Undo, Redo (Clear All, Clear Line, Open, Paste, a scale chosen in Compare "
                       "Scales)")},
    {"F4", QT_TRANSLATE_NOOP("ShortcutList", "Open or close Compare Scales")},
    {"Ctrl+Q", QT_TRANSLATE_NOOP("ShortcutList", "Quit")},
    {"F1", QT_TRANSLATE_NOOP("ShortcutList", "This list")},
    {"Alt+S, Alt+E, Alt+C, Alt+V, Alt+H",
     QT_TRANSLATE_NOOP("ShortcutList", "Open the Sheet, Edit, Scale, View or Help menu")},
    {"Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z",
     QT_TRANSLATE_NOOP("ShortcutList", "Select all, copy, cut, paste, undo in a box")},
};

}  // namespace

void showShortcutList(QWidget* parent) {
    QString rows;
    for (const auto& [keys, what] : kShortcuts)
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(keys).toHtmlEscaped(),
                         QCoreApplication::translate("ShortcutList", what).toHtmlEscaped());
    QMessageBox box(QMessageBox::NoIcon,
                    QCoreApplication::translate("ShortcutList", "Keyboard Shortcuts"),
                    QStringLiteral("<table cellspacing=\"6\">%1</table>").arg(rows),
                    QMessageBox::Close, parent);
    box.setTextFormat(Qt::RichText);
    box.exec();
}
