/*
 * Decides how each command line runs and then runs it. A request for help, the version, --convert
 * or --templates goes to runWithoutWindow; any other command line is first checked on a
 * short-lived QCoreApplication by refuseUsageErrors, and only then is the QApplication and main
 * window started. Both routes share one parser setup: addProgramOptions declares the options,
 * misuse checks how they combine, and readCommandLine either runs the windowless work or gives the
 * file to open. Every route creates its application object before calling describe,
 * installTranslations and readCommandLine, because these read or set state on that object.
 */
#include "app/application.h"

#include "app/version.h"
#include "document/Journal.h"
#include "sheet/convert.h"
#include "sheet/sheet.h"
#include "toolkit/ApplicationStyle.h"
#include "toolkit/DeferredIcon.h"
#include "window/FaultText.h"
#include "window/MainWindow.h"
#include "window/TemplatePrinting.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QString>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace app {
namespace {

// The window icon's sizes, as drawn from the scalable icon into the resource.
constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128, 256};

}  // namespace

// Scans the arguments from the first after the program name, so "prog --convert a.csv" and "prog
// --convert=a.csv" both give true, while "prog -- --help" gives false because the scan stops at
// "--".
bool needsNoDisplay(int argc, const char* const* argv) {
    constexpr std::array<std::string_view, 7> kOptions{"-h",        "--help",    "--help-all", "-v",
                                                       "--version", "--convert", "--templates"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument{argv[i]};
        // Past "--" every argument is positional.
        if (argument == "--") return false;
        // The attached-value forms are matched by prefix, since the exact list below cannot hold
        // every value.
        if (argument.starts_with("--convert=") || argument.starts_with("--templates=")) return true;
        for (const std::string_view option : kOptions) {
            if (argument == option) return true;
        }
    }
    return false;
}

int run(int argc, char* argv[], const ShownHook& shown) {
    // --help, --version, --convert and --templates open no window: they run
    // without a display, and start no more of Qt than their work needs.
    if (needsNoDisplay(argc, argv)) return runWithoutWindow(argc, argv);
    // A command line of the program's name alone has nothing to refuse.
    if (argc > 1)
        if (const std::optional<int> status = refuseUsageErrors(argc, argv)) return *status;
    // Created only after refuseUsageErrors has returned, so its core application object has
    // already been destroyed and just one application object exists at a time.
    QApplication application(argc, argv);
    describe();
    installTranslations();
    // Help, version and unknown options never reach here (they went without a window or were
    // refused), so a status here comes from misuse.
    const CommandLine command = readCommandLine();
    if (command.exitStatus) return *command.exitStatus;
    toolkit::useApplicationStyle();

    QSettings settings;
    MainWindow window(settings);
    window.show();
    // The file is opened in the background; the returned future reports whether it opened.
    const QFuture<bool> opened = window.start(command.sheetFile, recovery::defaultFolder());
    QFutureWatcher<bool> starting;
    // The watcher is connected only for a hook, and with the window as the connection's context,
    // so the lambda stops being called if the window goes away; result() is ready because it runs
    // on finished.
    if (shown) {
        QObject::connect(&starting, &QFutureWatcherBase::finished, &window,
                         [&] { shown(window, opened.result()); });
        starting.setFuture(opened);
    }
    return QApplication::exec();
}

// Repeats the scan of needsNoDisplay, stopping at "--", to pick which kind of application object
// the request needs.
int runWithoutWindow(int argc, char* argv[]) {
    bool converts = false;
    bool draws = false;
    for (int i = 1; i < argc && std::string_view{argv[i]} != "--"; ++i) {
        const std::string_view argument{argv[i]};
        converts = converts || argument == "--convert" || argument.starts_with("--convert=");
        draws = draws || argument == "--templates" || argument.starts_with("--templates=");
    }
    // With both --convert and --templates set, this takes the offscreen route, and readCommandLine
    // then reports the conflict through misuse with status 1.
    if (converts && !draws) {
        QCoreApplication application(argc, argv);
        describe();
        installTranslations();
        return readCommandLine().exitStatus.value_or(0);
    }
    // The help and the version need a platform only to list its options;
    // the templates need fonts to draw with, which the offscreen platform
    // has without a screen.
    qputenv("QT_QPA_PLATFORM", draws ? "offscreen" : "minimal");
    // A desktop theme plugin could reach for the display on its own.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // Only fatal messages reach stderr; warnings and debug output from Qt are dropped for the
    // whole run.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    // Must come after qputenv, because the platform plugin is chosen while this object is
    // constructed.
    QGuiApplication application(argc, argv);
    describe();
    installTranslations();
    return readCommandLine().exitStatus.value_or(0);
}

// Each translator is parented to the application object, so it is freed with it; a translator
// whose file fails to load for the system locale is deleted at once and never installed.
void installTranslations() {
    QCoreApplication* const application = QCoreApplication::instance();
    const QLocale locale = QLocale::system();
    const auto install = [&](const QString& name, const QString& folder) {
        auto* translator = new QTranslator(application);
        if (translator->load(locale, name, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    };
    // The program's own, installed last, come first: they mend a few of
    // Qt's words for the dialogs it shows.
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Files are looked up in the ":/i18n" resource folder, built from the name, "_" and the
    // locale, as QTranslator::load does for qtbase in Qt's folder.
    install(QStringLiteral("velmora"), QStringLiteral(":/i18n"));
    // The GNOME desktop's Discard button in the save question: Qt's German
    // writes "Speichern" there with a capital.
    static_cast<void>(QT_TRANSLATE_NOOP("QGnomeTheme", "Close without Saving"));
}

// The size list and the loader both read kIconSizes, so the sizes announced and the PNG files
// loaded from ":/icons/<size>.png" always match; adding a size means adding its file to the
// resources.
QIcon icon() {
    QList<QSize> sizes;
    for (const int size : kIconSizes) sizes.append(QSize{size, size});
    // Only an X11 window asks for the pictures (all of them, as it opens);
    // other platforms never draw a window icon, and reading every size up
    // front was a tenth of the start-up's work.
    return toolkit::deferredIcon(
        [] {
            // Runs only when toolkit::deferredIcon calls it; it adds one file per size, each
            // tagged with its size.
            QIcon pictures;
            for (const int size : kIconSizes) {
                pictures.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize{size, size});
            }
            return pictures;
        },
        sizes);
}

// QSettings in run uses the organization domain and application name, and printUsageError uses the
// name, so this must run before either.
void describe() {
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmora.app"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    // A QCoreApplication casts to null here, so the desktop file name and window icon, which need
    // a GUI application, are set only for QGuiApplication and QApplication.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kId));
    QGuiApplication::setWindowIcon(icon());
}

// Builds fresh option objects for each parser; refuseUsageErrors and readCommandLine each call it
// on their own parser and use the returned options to query it with isSet and value.
ProgramOptions addProgramOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Converts lengths between prototype feet, inches and millimetres and N scale (1:160)\n"
        "millimetres and inches, or any other model scale. Opens the sheet file FILE when\n"
        "one is given.\n"
        "\n"
        "--convert reads the sheet file INPUT, converts every line from the box it was typed\n"
        "in, and writes the sheet file to --output or to standard output, without a window.\n"
        "A length that is not a number is an error, never a zero. On an error it prints the\n"
        "file, the row and what is wrong, creates no output file and exits with status 2."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption convert(
        QStringLiteral("convert"),
        QCoreApplication::translate("CommandLine", "Convert the sheet file <INPUT>."),
        QCoreApplication::translate("CommandLine", "INPUT"));
    const QCommandLineOption templates(
        QStringLiteral("templates"),
        QCoreApplication::translate(
            "CommandLine",
            "Write the templates at true size of the sheet file <INPUT> (a strip for each "
            "length, a scale rule, a calibration bar) to the PDF file --output."),
        QCoreApplication::translate("CommandLine", "INPUT"));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QCoreApplication::translate("CommandLine",
                                    "With --convert or --templates: the scale 1:<R> for a file "
                                    "that gives none (1:160 by default); a file's own scale wins."),
        QCoreApplication::translate("CommandLine", "1:R"));
    const QCommandLineOption output(
        QStringLiteral("output"),
        QCoreApplication::translate(
            "CommandLine",
            "With --convert: write to <OUT> instead of standard output; with --templates: the "
            "PDF file. <OUT> is replaced only once the whole file is written."),
        QCoreApplication::translate("CommandLine", "OUT"));
    const QCommandLineOption paper(
        QStringLiteral("paper"),
        QCoreApplication::translate("CommandLine",
                                    "With --templates: the paper, a4 or letter (by default the "
                                    "locale's)."),
        QCoreApplication::translate("CommandLine", "PAPER"));
    const QCommandLineOption toScale(
        QStringLiteral("to-scale"),
        QCoreApplication::translate("CommandLine",
                                    "With --convert: write the sheet at the scale 1:<R> instead, "
                                    "with the same prototype lengths and the model's converted."),
        QCoreApplication::translate("CommandLine", "1:R"));
    // The help lists the options in the order they are added here.
    parser.addOptions({convert, templates, scale, toScale, output, paper});
    parser.addPositionalArgument(
        QStringLiteral("FILE"), QCoreApplication::translate("CommandLine", "A sheet file to open."),
        QCoreApplication::translate("CommandLine", "[FILE]"));
    return {convert, templates, scale, toScale, output, paper};
}

// Checks run in a fixed order, and only the first problem found is returned.
std::optional<QString> misuse(const QCommandLineParser& parser, const ProgramOptions& options) {
    const QStringList files = parser.positionalArguments();
    const bool converting = parser.isSet(options.convert);
    const bool drawing = parser.isSet(options.templates);
    if (converting && drawing)
        return QCoreApplication::translate("CommandLine",
                                           "--convert and --templates cannot go together.");
    // With --convert or --templates the input file is that option's value, so no positional file
    // is allowed; otherwise one file may be given. For "prog a b" the size 2 exceeds 1 and the
    // message names files.at(1), "b".
    const int allowedFiles = converting || drawing ? 0 : 1;
    if (files.size() > allowedFiles)
        return QCoreApplication::translate("CommandLine", "Unexpected argument '%1'.")
            .arg(files.at(allowedFiles));
    // Each option that works with one of them alone, and what it needs.
    const QString needsEither =
        QCoreApplication::translate("CommandLine", "--%1 needs --convert or --templates.");
    // Each row pairs an option with whether the current mode accepts it and its message; %1 is
    // filled with the option's first name, giving, for example, "--to-scale needs --convert.".
    const std::tuple<const QCommandLineOption*, bool, QString> allowed[] = {
        {&options.scale, converting || drawing, needsEither},
        {&options.toScale, converting,
         QCoreApplication::translate("CommandLine", "--%1 needs --convert.")},
        {&options.output, converting || drawing, needsEither},
        {&options.paper, drawing,
         QCoreApplication::translate("CommandLine", "--%1 needs --templates.")}};
    for (const auto& [option, takes, words] : allowed)
        if (!takes && parser.isSet(*option)) return words.arg(option->names().first());
    if (drawing && !parser.isSet(options.output))
        return QCoreApplication::translate("CommandLine",
                                           "--templates needs --output, the PDF file to write.");
    return std::nullopt;
}

// Keeps the program name, every positional argument, and everything from "--" on, dropping only
// Qt's window-system options before it.
QStringList withoutWindowSystemOptions(const QStringList& arguments) {
    // Qt's own options of the window system, which the application object
    // takes out of the arguments when it starts one: with a value, and without.
    static constexpr std::array<std::string_view, 16> kWithValue{"platform",
                                                                 "platformpluginpath",
                                                                 "platformtheme",
                                                                 "plugin",
                                                                 "qwindowgeometry",
                                                                 "geometry",
                                                                 "qwindowtitle",
                                                                 "title",
                                                                 "qwindowicon",
                                                                 "icon",
                                                                 "session",
                                                                 "style",
                                                                 "stylesheet",
                                                                 "display",
                                                                 "name",
                                                                 "visual"};
    static constexpr std::array<std::string_view, 7> kFlags{
        "reverse", "widgetcount", "testability", "sync", "nograb", "dograb", "qmljsdebugger"};
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) return kept + arguments.mid(i);
        if (!argument.startsWith(QLatin1Char('-'))) {
            kept.append(argument);
            continue;
        }
        // One or two leading dashes are stripped, so "-platform" and "--platform" match alike; a
        // lone "-" leaves an empty name and is kept.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool valueAttached = equals >= 0;
        if (valueAttached) name.truncate(equals);
        const std::string key = name.toStdString();
        if (std::find(kWithValue.begin(), kWithValue.end(), key) != kWithValue.end()) {
            // "-platform xcb" drops both arguments, while "-platform=xcb" drops only itself; a
            // valued option at the very end steps past the last argument and ends the loop.
            if (!valueAttached) ++i;
            continue;
        }
        if (std::find(kFlags.begin(), kFlags.end(), key) != kFlags.end()) continue;
        kept.append(argument);
    }
    return kept;
}

std::optional<int> refuseUsageErrors(int argc, char* argv[]) {
    // Core alone loads no platform plugin, so a usage error is told even
    // where the window system would abort the program.
    int coreArgc = argc;
    // The constructor takes argc by reference, so a copy is passed to keep the caller's count for
    // the QApplication created later; this object is destroyed on return.
    const QCoreApplication application(coreArgc, argv);
    describe();
    installTranslations();
    QCommandLineParser parser;
    const ProgramOptions options = addProgramOptions(parser);
    // parse, unlike process, reports errors instead of exiting. Window-system options are removed
    // first because this parser does not know them and would refuse them as unknown.
    const bool parsed = parser.parse(withoutWindowSystemOptions(QCoreApplication::arguments()));
    const std::optional<QString> error =
        parsed ? misuse(parser, options) : std::optional<QString>{parser.errorText()};
    if (!error) return std::nullopt;
    printUsageError(*error);
    return 1;
}

// The prefix is the application name, so describe must have run for it to read "Velmora".
void printUsageError(const QString& message) {
    std::fputs(
        qPrintable(QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), message)),
        stderr);
}

// process prints the help or the version and exits with 0, or prints the error and exits with 1
// for an unknown option, so the code below sees only a well-formed command line.
CommandLine readCommandLine() {
    QCommandLineParser parser;
    const ProgramOptions options = addProgramOptions(parser);
    const auto& [convert, templates, scale, toScale, output, paper] = options;
    parser.process(QCoreApplication::arguments());

    // A failed command line opens no file, so sheetFile is left empty.
    const auto fail = [](const QString& message, int status) {
        printUsageError(message);
        return CommandLine{status, {}};
    };
    if (const std::optional<QString> error = misuse(parser, options)) return fail(*error, 1);
    const bool drawing = parser.isSet(templates);
    // value(0) gives an empty string when no file was named, which the window takes as no file.
    if (!parser.isSet(convert) && !drawing)
        return {std::nullopt, parser.positionalArguments().value(0)};

    // A ratio is typed as the user writes numbers ("1:87,1" where the decimal
    // sign is a comma), as the sheet files of that user write it too.
    const bool decimalComma = QLocale::system().decimalPoint() == QLatin1String(",");
    // The default scale 1:160 given in the help; --scale replaces it, and a scale the file gives
    // itself takes precedence over both.
    double ratio = 160;
    if (parser.isSet(scale)) {
        const std::optional<double> parsed =
            sheet::parseScale(parser.value(scale).toStdString(), decimalComma);
        // A scale that does not parse ends with kConvertFailed (status 2, as the help states), not
        // the usage status 1.
        if (!parsed)
            return fail(QCoreApplication::translate(
                            "CommandLine",
                            "--scale '%1' is not a scale; expected 1:R with R from 1 to 100000.")
                            .arg(parser.value(scale)),
                        sheet::kConvertFailed);
        ratio = *parsed;
    }
    if (drawing) {
        // The locale's paper, replaced only by a valid --paper; the name is lowercased first, so
        // "A4" and "LETTER" are accepted too.
        QPageSize page = localPaper();
        if (parser.isSet(paper)) {
            const QString named = parser.value(paper).toLower();
            if (named == u"a4")
                page = QPageSize(QPageSize::A4);
            else if (named == u"letter")
                page = QPageSize(QPageSize::Letter);
            else
                return fail(
                    QCoreApplication::translate(
                        "CommandLine", "--paper '%1' is not a paper; expected a4 or letter.")
                        .arg(parser.value(paper)),
                    sheet::kConvertFailed);
        }
        const std::optional<sheet::Fault> fault = writeTemplatesFile(
            parser.value(templates).toStdString(), parser.value(output).toStdString(), ratio, page);
        // The PDF was written; status 0 ends the program with no window.
        if (!fault) return {0, {}};
        std::fprintf(stderr, "%s\n", faultText(*fault).toUtf8().constData());
        return {sheet::kConvertFailed, {}};
    }
    // Stays empty without --to-scale, so convertFile keeps the sheet at its scale.
    std::optional<double> toRatio;
    if (parser.isSet(toScale)) {
        toRatio = sheet::parseScale(parser.value(toScale).toStdString(), decimalComma);
        if (!toRatio)
            return fail(QCoreApplication::translate(
                            "CommandLine",
                            "--to-scale '%1' is not a scale; expected 1:R with R from 1 to 100000.")
                            .arg(parser.value(toScale)),
                        sheet::kConvertFailed);
    }
    // "-", and the names of standard output itself, mean standard output: no
    // file can be put in place of a stream.
    static constexpr std::array<std::string_view, 4> kStandardOutput{
        "-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"};
    std::optional<std::string> outputPath;
    if (parser.isSet(output)) outputPath = parser.value(output).toStdString();
    // For "--output -" or "/dev/stdout" the path is reset, so convertFile gets no path and writes
    // to standard output, just as with no --output.
    if (outputPath && std::find(kStandardOutput.begin(), kStandardOutput.end(), *outputPath) !=
                          kStandardOutput.end())
        outputPath.reset();
    const sheet::ConvertResult result = sheet::convertFile(
        parser.value(convert).toStdString(), outputPath, ratio, toRatio, decimalComma);
    // A nonzero status comes with a fault, which is worded and printed on stderr before the status
    // is returned.
    if (result.status != 0) {
        const QString words = faultText(*result.fault);
        std::fprintf(stderr, "%s\n", words.toUtf8().constData());
    }
    // The status is returned even when it is 0, so the program always ends here instead of opening
    // a window.
    return {result.status, {}};
}

}  // namespace app
