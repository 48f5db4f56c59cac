#include "app/application.h"

#include "app/version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QString>

#include <array>
#include <cstdio>
#include <string_view>

namespace app {
namespace {

// The window icon's sizes, as drawn from the scalable icon into the resource.
constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128, 256};

}  // namespace

bool asksForText(int argc, const char* const* argv) {
    constexpr std::array<std::string_view, 5> kTextOptions{"-h", "--help", "--help-all", "-v",
                                                           "--version"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument{argv[i]};
        // Past "--" every argument is positional.
        if (argument == "--") return false;
        for (const std::string_view option : kTextOptions) {
            if (argument == option) return true;
        }
    }
    return false;
}

void useMinimalPlatform() {
    qputenv("QT_QPA_PLATFORM", "minimal");
    // A desktop theme plugin could reach for the display on its own.
    qunsetenv("QT_QPA_PLATFORMTHEME");
}

QIcon icon() {
    QIcon result;
    for (const int size : kIconSizes) {
        result.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize{size, size});
    }
    return result;
}

void describe() {
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationDomain(QStringLiteral("velmora.app"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(kId));
    QApplication::setWindowIcon(icon());
}

int readCommandLine() {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts lengths between prototype feet, inches and millimetres and N scale (1:160)\n"
        "millimetres and inches."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(QCoreApplication::arguments());

    const QStringList stray = parser.positionalArguments();
    if (!stray.isEmpty()) {
        const QString message = QStringLiteral("%1: Unexpected argument '%2'.\n")
                                    .arg(QCoreApplication::applicationName(), stray.first());
        std::fputs(qPrintable(message), stderr);
        return 1;
    }
    return 0;
}

}  // namespace app
