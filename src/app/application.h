// What the program tells the desktop about itself, and its command line.
#pragma once

#include <QIcon>

namespace app {

// True when the command line asks for --help, --help-all or --version (or
// their short forms), which print text and never open the window.
bool asksForText(int argc, const char* const* argv);

// Lets such a request run without a display: Qt is told to use its minimal
// platform, which needs no screen, instead of the desktop's. Call it before
// the application object exists.
void useMinimalPlatform();

// The window icon: the program's icon drawn at the sizes a desktop asks for.
QIcon icon();

// Sets the name, organization domain, version, desktop entry and window icon
// on the application object, which must exist.
void describe();

// Reads the application's arguments (Qt's own options are already taken
// out). Prints the help or the version and exits with 0 when asked, and exits
// with 1 after one line on stderr for an unknown option. Returns 0 when the
// window should open, or 1 after one line on stderr for a stray argument.
int readCommandLine();

}  // namespace app
