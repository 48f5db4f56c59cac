// What the program tells the desktop about itself, and its command line.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace app {

// Called once the window is shown and the sheet file of the command line, if
// any, has been opened or refused (opened is false then), from the event
// loop: the file is read while the window goes on.
using ShownHook = std::function<void(QWidget& window, bool opened)>;

// The whole program: --help, --version, --convert and --templates without a
// window, and
// otherwise the main window with the sheet file named, until it is closed.
// Gives the exit status. `shown`, when set, sees the window once it has
// started; main() passes none.
int run(int argc, char* argv[], const ShownHook& shown = {});

// True when the command line asks for --help, --help-all or --version (or
// their short forms), which print text, or for --convert, which converts a
// file, or --templates, which draws one: none of them opens the window.
bool needsNoDisplay(int argc, const char* const* argv);

// Runs such a request and gives the exit status. --convert runs on
// QCoreApplication, which loads no platform and prints nothing of its own
// whatever the environment. The help and the version list or take Qt's own
// options of the window system too (-platform, say), which only a GUI
// application knows: they run on Qt's minimal platform, which needs no
// screen, with Qt's warnings about the session (no XDG_RUNTIME_DIR, say) left
// unprinted. --templates draws with fonts, which it finds on Qt's offscreen
// platform, again without a screen and with Qt's warnings unprinted. Call it
// before any application object exists.
int runWithoutWindow(int argc, char* argv[]);

// The window icon: the program's icon drawn at the sizes a desktop asks for.
QIcon icon();

// Sets the name, organization domain and version on the application object,
// which must exist, and for a GUI application the desktop entry and window
// icon too.
void describe();

// Installs the program's words and Qt's own (its file, print and message
// dialogs) in the user's language, as the locale's environment names it
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), when there are translations for it;
// under the C and English locales nothing is installed and every text stays
// as it is. Call it once the application object exists.
void installTranslations();

// The program's own options, as readCommandLine takes them.
struct ProgramOptions {
    QCommandLineOption convert;
    QCommandLineOption templates;
    QCommandLineOption scale;
    QCommandLineOption toScale;
    QCommandLineOption output;
    QCommandLineOption paper;
};

// Sets the help's description, the options above, the help and version
// options and the FILE argument on `parser`.
ProgramOptions addProgramOptions(QCommandLineParser& parser);

// The usage error of a parsed command line, worded: a second file, or --scale,
// --to-scale or --output without --convert. None when there is none.
std::optional<QString> misuse(const QCommandLineParser& parser, const ProgramOptions& options);

// The arguments without Qt's options of the window system (-platform xcb,
// -style Fusion, -reverse, ...) before "--", as QApplication leaves them.
QStringList withoutWindowSystemOptions(const QStringList& arguments);

// For a command line that opens the window: checks it on a core application,
// which needs no display and loads no platform plugin, and gives 1 after one
// line on stderr for any usage error (an unknown option, a second file, an
// option that needs --convert); none when the window may start. Call it
// before any application object exists; it leaves none behind.
std::optional<int> refuseUsageErrors(int argc, char* argv[]);

// Prints "Velmora: <message>" and a line break on stderr.
void printUsageError(const QString& message);

// What the command line asks of the program.
struct CommandLine {
    // Set when the program ends here with this status.
    std::optional<int> exitStatus;
    // A sheet file for the window to open; empty for none.
    QString sheetFile;
};

// Reads the application's arguments (Qt's own options are already taken
// out). Prints the help or the version and exits with 0 when asked, and exits
// with 1 after one line on stderr for an unknown option. Runs --convert or
// --templates and gives its status: 0, or 2 after the error on stderr (a
// file in error, an unknown scale or paper). Gives status 1 after one line
// on stderr for a second file, --convert with --templates, --templates
// without --output, --scale or --output without either, --to-scale without
// --convert, or --paper without --templates. Otherwise the window opens,
// with the one file named, if any.
CommandLine readCommandLine();

}  // namespace app
