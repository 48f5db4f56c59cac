// The window under the user's own locale: numbers are typed with the locale's
// separators and always written back with a period.
#include "window/frmMeasure.h"

#include <QApplication>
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
        QCOMPARE(window->txtInches[0]->text(), inches);
        QCOMPARE(window->txtNScaleM[0]->text(), nScaleM);
    }

    void fraction_always_reads_a_period() {
        typeInto(window->txtNumerator, QStringLiteral("1.5"));
        typeInto(window->txtDenominator, QStringLiteral("2"));
        QCOMPARE(window->txtDecimal->text(), "0.750");
        typeInto(window->txtNumerator, QStringLiteral("1,5"));
        QCOMPARE(window->txtDecimal->text(), "0.500");
    }
};

QTEST_MAIN(WindowLocaleTest)
#include "window_locale_test.moc"
