// What the program tells the desktop about itself, and its command line.
#pragma once

#include <QIcon>
#include <QString>

#include <optional>

namespace app {

// True when the command line asks for --help, --help-all or --version (or
// their short forms), which print text, or for --convert, which converts a
// file: none of them opens the window.
bool needsNoDisplay(int argc, const char* const* argv);

// Lets such a request run without a display: Qt is told to use its minimal
// platform, which needs no screen, instead of the desktop's. Call it before
// the application object exists.
void useMinimalPlatform();

// The window icon: the program's icon drawn at the sizes a desktop asks for.
QIcon icon();

// Sets the name, organization domain, version, desktop entry and window icon
// on the application object, which must exist.
void describe();

// What the command line asks of the program.
struct CommandLine {
    // Set when the program ends here with this status.
    std::optional<int> exitStatus;
    // A sheet file for the window to open; empty for none.
    QString sheetFile;
};

// Reads the application's arguments (Qt's own options are already taken
// out). Prints the help or the version and exits with 0 when asked, and exits
// with 1 after one line on stderr for an unknown option. Runs --convert and
// gives its status: 0, or 2 after the error on stderr. Gives status 1 after
// one line on stderr for a second file, or --scale or --output without
// --convert. Otherwise the window opens, with the one file named, if any.
CommandLine readCommandLine();

}  // namespace app
