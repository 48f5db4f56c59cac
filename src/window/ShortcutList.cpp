#include "window/ShortcutList.h"

#include <QMessageBox>
#include <QString>

namespace {

constexpr const char* kShortcuts[][2] = {
    {"Tab, Shift+Tab", "Next or previous box"},
    {"Up, Down", "Same box of the line above or below"},
    {"Page Up, Page Down", "Same box, as many lines up or down as the window shows"},
    {"Escape", "Clear the line of the focused box"},
    {"Ctrl+L", "Add Line"},
    {"Ctrl+O, Ctrl+S, Ctrl+Shift+S", "Open, Save, Save As"},
    {"Ctrl+Shift+C", "Copy Sheet"},
    {"Ctrl+P", "Print"},
    {"Ctrl+Z, Ctrl+Shift+Z", "Undo, Redo (Clear All, Clear Line, Open)"},
    {"Ctrl+Q", "Quit"},
    {"F1", "This list"},
    {"Alt+S, Alt+E, Alt+C, Alt+H", "Open the Sheet, Edit, Scale or Help menu"},
    {"Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z", "Select all, copy, cut, paste, undo in a box"},
};

}  // namespace

void showShortcutList(QWidget* parent) {
    QString rows;
    for (const auto& [keys, what] : kShortcuts)
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(keys).toHtmlEscaped(),
                         QString::fromUtf8(what).toHtmlEscaped());
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Keyboard Shortcuts"),
                    QStringLiteral("<table cellspacing=\"6\">%1</table>").arg(rows),
                    QMessageBox::Close, parent);
    box.setTextFormat(Qt::RichText);
    box.exec();
}
