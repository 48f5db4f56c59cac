// What the program tells the desktop about itself: its names, its version, its
// window icon, and which command lines ask for text only.
#include "app/application.h"
#include "app/version.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>

#include <string>
#include <vector>

// A Qt Test case whose slots run in declaration order. The name, version and icon tests read
// process-wide QApplication state, which initTestCase sets up once through app::describe.
class AppTest final : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs once before the other slots. app::describe is called against the
    // QApplication that QTEST_MAIN has already created.
    void initTestCase() { app::describe(); }

    void namesTheApplication() {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Velmora"));
        QCOMPARE(QApplication::organizationDomain(), QStringLiteral("velmora.app"));
        QCOMPARE(QApplication::desktopFileName(), QStringLiteral("app.velmora.Velmora"));
        // app::kId and the desktop file name are both checked against the same string, so they
        // have to agree.
        QCOMPARE(QString::fromLatin1(app::kId), QApplication::desktopFileName());
    }

    void versionIsTheProjectsVersion() {
        QCOMPARE(QApplication::applicationVersion(), QString::fromLatin1(app::kVersion));
        // The pattern is anchored at both ends, so "1.2.3" matches, while "1.2", "1.2.3-rc" and
        // "v1.2.3" fail.
        const QRegularExpression dotted{QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$")};
        // On a failed match, the raw kVersion is printed as the message.
        QVERIFY2(dotted.match(QApplication::applicationVersion()).hasMatch(), app::kVersion);
    }

    void windowIconHasEverySize_data() {
        QTest::addColumn<int>("size");
        // Each size becomes a data row of its own, named by its number, such as "48".
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            QTest::addRow("%d", size) << size;
        }
    }

    // Each size is a picture of its own in the resource, drawn at that size
    // rather than scaled from another one, and opaque in the middle.
    void windowIconHasEverySize() {
        QFETCH(int, size);
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // The resource file is loaded directly, so a missing file gives a null image of size 0x0,
        // and the size check that follows fails.
        const QImage image{QStringLiteral(":/icons/%1.png").arg(size)};
        QCOMPARE(image.size(), QSize(size, size));
        // Asking the icon for that exact size must return a pixmap of that size.
        QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
        // For size 16 the middle pixel is (8, 8), which must have alpha 255; the corner (0, 0)
        // must have alpha 0.
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void needsNoDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("text");
        // An empty argument list expects false: the program needs a display.
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << true;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << true;
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << true;
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << true;
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << true;
        QTest::newRow("--convert")
            << QStringList{QStringLiteral("--convert"), QStringLiteral("in.csv")} << true;
        QTest::newRow("--convert=")
            << QStringList{QStringLiteral("--scale"), QStringLiteral("1:87.1"),
                           QStringLiteral("--convert=in.csv")}
            << true;
        QTest::newRow("--templates")
            << QStringList{QStringLiteral("--templates"), QStringLiteral("in.csv"),
                           QStringLiteral("--output"), QStringLiteral("out.pdf")}
            << true;
        QTest::newRow("--templates=")
            << QStringList{QStringLiteral("--output"), QStringLiteral("out.pdf"),
                           QStringLiteral("--templates=in.csv")}
            << true;
        QTest::newRow("a sheet file") << QStringList{QStringLiteral("layout.csv")} << false;
        // -platform takes a value, so "xcb" is its argument; the --version after it must still be
        // found.
        QTest::newRow("after a Qt option")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"),
                           QStringLiteral("--version")}
            << true;
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << false;
        QTest::newRow("Qt option")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << false;
        // Each look-alike differs from a real option by a suffix, a value or a single dash, and
        // all of them together must still give false.
        QTest::newRow("look-alike")
            << QStringList{QStringLiteral("--helpful"), QStringLiteral("-version"),
                           QStringLiteral("--version=2"), QStringLiteral("-?")}
            << false;
        // Words after "--" are not options, so this row expects false; the next row shows that an
        // option before "--" still counts.
        QTest::newRow("after --") << QStringList{QStringLiteral("--"), QStringLiteral("--help"),
                                                 QStringLiteral("--convert"),
                                                 QStringLiteral("--templates")}
                                  << false;
        QTest::newRow("before --")
            << QStringList{QStringLiteral("-v"), QStringLiteral("--")} << true;
    }

    // The program's own name is never read as an option.
    void needsNoDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, text);
        // This "--help" sits in argv[0], the program's name. If it were read as an option, rows
        // expecting false, such as "nothing", would fail.
        std::vector<std::string> strings{"--help"};
        for (const QString& argument : arguments) strings.push_back(argument.toStdString());
        // argv points into the buffers of strings, which must outlive the call and must not grow,
        // since growing could move them.
        std::vector<const char*> argv;
        for (const std::string& string : strings) argv.push_back(string.c_str());
        // needsNoDisplay takes argc and argv in the same form main receives them.
        QCOMPARE(app::needsNoDisplay(static_cast<int>(argv.size()), argv.data()), text);
    }
};

// QTEST_MAIN builds a QApplication before running the slots, and the QApplication statics read in
// the tests belong to it.
QTEST_MAIN(AppTest)
#include "app_test.moc"
