// The window under the user's own locale: numbers are typed with the
// locale's separators and results written with its decimal sign, and the
// words are the locale's language (German and French; English otherwise).
#include "app/application.h"
#include "window/FaultText.h"
#include "window/MainWindow.h"
#include "window/frmMeasure.h"

#include <sys/stat.h>

#include <QSettings>
#include <QTemporaryDir>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

class WindowLocaleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<frmMeasure> window;

    void typeInto(QLineEdit* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        // Separators such as a no-break space have no key of their own here;
        // they arrive as key events that carry the character.
        for (const QChar character : text) {
            if (character.unicode() < 128) {
                QTest::keyClick(box, character.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(character), {});
                QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(character), {});
            }
        }
    }

private slots:
    void initTestCase() { app::installTranslations(); }

    void init() {
        window = std::make_unique<frmMeasure>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { window.reset(); }

    void reads_the_locales_separators_data() {
        const QLocale locale = QLocale::system();
        qInfo() << "locale" << locale.name() << "decimal" << locale.decimalPoint() << "group"
                << locale.groupSeparator();
        const QString point = locale.decimalPoint();
        const QString group = locale.groupSeparator();
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("nScaleM");
        QTest::newRow("decimal separator") << "25" + point + "4"
                                           << "1.000"
                                           << "0.159";
        QTest::newRow("trailing separator") << "254" + point << "10.000"
                                            << "1.588";
        QTest::newRow("group separator") << "1" + group + "016"
                                         << "4.000"
                                         << "6.350";
        QTest::newRow("group and decimal separators") << "2" + group + "540" + point + "0"
                                                      << "4.000"
                                                      << "15.875";
        QTest::newRow("negative") << "-25" + point + "4"
                                  << "-1.000"
                                  << "-.159";
        if (group == QStringLiteral("\u00A0") || group == QStringLiteral("\u202F"))
            QTest::newRow("typed space for a no-break space group") << "1 016"
                                                                    << "4.000"
                                                                    << "6.350";
        if (point != QStringLiteral("."))
            QTest::newRow("period is not this locale's separator") << "25.4"
                                                                   << "0.000"
                                                                   << "0.000";
    }

    void reads_the_locales_separators() {
        QFETCH(QString, typed);
        QFETCH(QString, inches);
        QFETCH(QString, nScaleM);
        typeInto(window->txtMM[0], typed);
        QCOMPARE(window->txtMM[0]->text(), typed);
        // Results are written with this locale's decimal sign.
        QCOMPARE(window->txtInches[0]->text(), local(inches));
        QCOMPARE(window->txtNScaleM[0]->text(), local(nScaleM));
    }

    void fraction_always_reads_a_period() {
        typeInto(window->txtNumerator, QStringLiteral("1.5"));
        typeInto(window->txtDenominator, QStringLiteral("2"));
        QCOMPARE(window->txtDecimal->text(), local("0.750"));
        typeInto(window->txtNumerator, QStringLiteral("1,5"));
        QCOMPARE(window->txtDecimal->text(), local("0.500"));
    }

    // The captions, menus, accessible names and status bar in the locale's
    // language; under C and English exactly as they always stand.
    void speaks_the_locales_language() {
        struct Words {
            const char *feet, *millimetres, *sheetMenu, *accessible, *ho, *status, *fault, *saved;
        };
        const QLocale::Language language = QLocale::system().language();
        const Words words =
            language == QLocale::German
                ? Words{"Fuß",
                        "Millimeter",
                        "&Tabelle",
                        "Millimeter, Zeile 1",
                        "H0 1:87,1",
                        "Maßstab N 1:160. Zeile 1: 3 ft 3 3/8 in; Modell 1/4 in (auf 1/64 Zoll)",
                        "Zoll ist '3/4', keine Zahl",
                        "fifo.csv konnte nicht gespeichert werden: keine reguläre Datei (ein "
                        "FIFO)."}
            : language == QLocale::French
                ? Words{"Pieds",
                        "millimètres",
                        "&Feuille",
                        "Millimètres, ligne 1",
                        "HO 1:87,1",
                        "Échelle N 1:160. Ligne 1 : 3 ft 3 3/8 in ; modèle 1/4 in (au 1/64 in "
                        "près)",
                        "Pouces vaut '3/4', ce n'est pas un nombre",
                        "fifo.csv n'a pas pu être enregistré : pas un fichier ordinaire (un FIFO)."}
                : Words{"Feet",
                        "milimeters",
                        "&Sheet",
                        "Millimetres, line 1",
                        "HO 1:87.1",
                        "Scale N 1:160. Line 1: 3 ft 3 3/8 in; model 1/4 in (nearest 1/64 in)",
                        "Inches is '3/4', not a number",
                        "fifo.csv could not be saved: not a regular file (a FIFO)."};
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        frmMeasure* measures = main.measures();
        QCOMPARE(measures->lblFeet->text(), QString::fromUtf8(words.feet));
        QCOMPARE(measures->lblMM->text(), QString::fromUtf8(words.millimetres));
        QCOMPARE(main.menuBar()->actions().at(0)->text(), QString::fromUtf8(words.sheetMenu));
        QCOMPARE(measures->box(MeasureColumn::MM, 0)->accessibleName(),
                 QString::fromUtf8(words.accessible));
        bool named = false;
        for (QAction* action : main.menuBar()->actions().at(2)->menu()->actions())
            named = named || action->text() == QString::fromUtf8(words.ho);
        QVERIFY2(named, words.ho);
        QLineEdit* mm = measures->box(MeasureColumn::MM, 0);
        typeInto(mm, QStringLiteral("1000"));
        QCOMPARE(main.statusText(), QString::fromUtf8(words.status));
        // A file's fault in the same words.
        QFile bad(folder.filePath(QStringLiteral("bad.csv")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("Feet,Inches\n3,3/4\n");
        bad.close();
        const std::optional<sheet::Fault> fault = main.document().open(bad.fileName());
        QVERIFY(fault);
        QCOMPARE(faultText(*fault), bad.fileName() + ":2: " + QString::fromUtf8(words.fault));
        // A failed save, its reason too.
        const QString fifo = folder.filePath(QStringLiteral("fifo.csv"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        const std::optional<sheet::Fault> refused = main.document().saveTo(fifo);
        QVERIFY(refused);
        QCOMPARE(saveFaultText(QStringLiteral("fifo.csv"), *refused),
                 QString::fromUtf8(words.saved));
    }

private:
    static QString local(QString plain) {
        return plain.replace(u'.', QLocale::system().decimalPoint());
    }
};

QTEST_MAIN(WindowLocaleTest)
#include "window_locale_test.moc"
