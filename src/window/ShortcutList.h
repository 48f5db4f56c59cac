// Help > Keyboard Shortcuts: every key the program answers.
#pragma once

class QWidget;

// Shows the list in a dialog over parent, and returns once it is closed.
void showShortcutList(QWidget* parent);
