// The scales the user keeps under a name: the settings they live in (also
// when a hand edit or a bad disk has damaged them), the "Keep as" field of
// the Custom Scale dialog and the Manage Scales dialog, driven with real
// keystrokes and clicks on the offscreen platform.
#include "measure/measure.h"
#include "window/CustomScaleDialog.h"
#include "window/ManageScalesDialog.h"
#include "window/UserScales.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// Declaring the metatype lets ScaleNameFault be a QTest data column and be read back with QFETCH
// in names_are_checked.
Q_DECLARE_METATYPE(ScaleNameFault)

namespace {

// "Garden|26": a kept scale as the tables below write it.
QStringList written(const std::vector<UserScale>& scales) {
    QStringList lines;
    for (const UserScale& scale : scales)
        lines << scale.name + u'|' + QString::number(scale.ratio, 'g', 17);
    return lines;
}

std::vector<UserScale> numbered(int count) {
    std::vector<UserScale> scales;
    for (int i = 0; i < count; ++i) scales.push_back({QStringLiteral("Line %1").arg(i), 20.0 + i});
    return scales;
}

const std::vector<UserScale> kGardenAndShelf = {{QStringLiteral("My garden line"), 26},
                                                {QStringLiteral("Shelf"), 87.5},
                                                {QStringLiteral("Attic"), 45}};

// The label of a dialog that says what went wrong: the one whose text holds
// `words`, or none.
QLabel* labelSaying(const QWidget& dialog, const QString& words) {
    // The label's text only has to contain the words, and the match is case-sensitive. That is why
    // the tables give fragments such as "at most 60".
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().contains(words)) return label;
    return nullptr;
}

// The edit is found by its accessible name rather than by its position, because a dialog may hold
// several line edits.
QLineEdit* lineEditNamed(const QWidget& dialog, const QString& accessibleName) {
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->accessibleName() == accessibleName) return edit;
    return nullptr;
}

QPushButton* buttonNamed(const QWidget& dialog, const QString& accessibleName) {
    // A button matches on either its accessible name or its visible text, so "Remove" and "Rename"
    // are found whichever of the two the dialog sets.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->accessibleName() == accessibleName || button->text() == accessibleName)
            return button;
    return nullptr;
}

}  // namespace

// Each test gets its own temporary folder in init, and cleanup deletes it. The dialog tests drive
// real widgets, which need the window to be exposed before clicks land.
class UserScalesTest : public QObject {
    Q_OBJECT

private:
    // The folder is made again for every test, so settings one test writes are never read by
    // another.
    std::unique_ptr<QTemporaryDir> directory_;

    QString settingsPath() const { return directory_->filePath(QStringLiteral("velmora.conf")); }

    // Settings as written by hand: `lines` under the [scales] group, in a
    // file of their own (QSettings may hold on to a file it has read).
    std::vector<UserScale> loadedFrom(const QStringList& lines) {
        // The file name differs from settingsPath, so a QSettings object elsewhere in the test
        // that has already read the other file never sees stale contents.
        const QString path = directory_->filePath(QStringLiteral("by hand.conf"));
        QFile file(path);
        // If the file cannot be opened, the result is an empty list, and the comparison in the
        // calling test then fails.
        if (!file.open(QIODevice::WriteOnly)) return {};
        // In INI format, QSettings reads a backslash in a key as a group separator, so
        // "kept\1\name" under [scales] becomes scales/kept/1/name, the same layout saveUserScales
        // writes.
        file.write(("[scales]\n" + lines.join(u'\n') + u'\n').toUtf8());
        file.close();
        QSettings settings(path, QSettings::IniFormat);
        return loadUserScales(settings);
    }

    // The Manage Scales dialog on screen with its list focused and row
    // `row` clicked.
    std::unique_ptr<ManageScalesDialog> manage(int row) {
        // The dialog has no parent, so the returned unique_ptr alone owns it.
        auto dialog = std::make_unique<ManageScalesDialog>(kGardenAndShelf, nullptr);
        dialog->show();
        // The window must be exposed before visualItemRect gives a real place to click. If it is
        // never exposed, nullptr is returned, and every caller checks for that with QVERIFY.
        if (!QTest::qWaitForWindowExposed(dialog.get())) return nullptr;
        auto* list = dialog->findChild<QListWidget*>();
        const QRect place = list->visualItemRect(list->item(row));
        // A real click on the centre of the row selects it and makes it current, as a user's click
        // would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        return dialog;
    }

    static QListWidget* listOf(const QDialog& dialog) { return dialog.findChild<QListWidget*>(); }

    // The texts are the rows in order, each a name followed by its ratio, such as "Shelf 1:87.5".
    static QStringList shown(const QDialog& dialog) {
        QStringList texts;
        const QListWidget* list = listOf(dialog);
        for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
        return texts;
    }

private slots:
    // With the C locale as default, numbers use '.' as the decimal point, so texts such as
    // "1:87.5" do not depend on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() {
        directory_ = std::make_unique<QTemporaryDir>();
        QVERIFY(directory_->isValid());
    }
    // Modal dialogs left open, for instance by a test that failed midway, are closed one by one
    // before the folder is deleted.
    void cleanup() {
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        directory_.reset();
    }

    // ------------------------------------------------------------ the settings

    void saved_scales_load_back_after_a_restart() {
        // The list covers accents and emoji, a ratio with more digits than a double keeps, and
        // both ratio limits. Because `written` compares 17 digits, any rounding in the file would
        // show.
        const std::vector<UserScale> kept = {{QStringLiteral("My garden line"), 26},
                                             {QStringLiteral("Zürich tram 🚋, 1/3"), 20.3},
                                             {QStringLiteral("Odd"), 87.123456789012345},
                                             {QStringLiteral("Smallest"), measure::kMinRatio},
                                             {QStringLiteral("Largest"), measure::kMaxRatio}};
        {
            // The first QSettings is destroyed at the closing brace, which writes its changes to
            // disk before a second object reads the file, as after a restart.
            QSettings settings(settingsPath(), QSettings::IniFormat);
            saveUserScales(settings, kept);
        }
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QCOMPARE(written(loadUserScales(settings)), written(kept));
    }

    // Settings that cannot be written are told, not lost without a word at
    // the next start. (A folder that is a file stops root too.)
    void settings_that_cannot_be_written_are_told() {
        // A plain file is made where a folder would have to be, so the settings path beneath it
        // cannot be created whatever the permissions.
        QFile blocker(directory_->filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSettings unwritable(blocker.fileName() + QStringLiteral("/settings.ini"),
                             QSettings::IniFormat);
        // Saving to the blocked path returns false, while the same scales saved to a usable path
        // return true, so the false comes from the path alone.
        QVERIFY(!saveUserScales(unwritable, kGardenAndShelf));
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QVERIFY(saveUserScales(settings, kGardenAndShelf));
    }

    void saving_fewer_scales_forgets_the_rest() {
        {
            QSettings settings(settingsPath(), QSettings::IniFormat);
            saveUserScales(settings, kGardenAndShelf);
            // Saving one scale after saving three replaces the whole earlier list.
            saveUserScales(settings, {kGardenAndShelf[1]});
        }
        QSettings settings(settingsPath(), QSettings::IniFormat);
        // Nothing of the longer list stays behind in the file.
        settings.beginGroup(QStringLiteral("scales/kept"));
        QCOMPARE(settings.childGroups(), QStringList{QStringLiteral("1")});
        settings.endGroup();
        QCOMPARE(written(loadUserScales(settings)), written({kGardenAndShelf[1]}));
    }

    void at_most_a_hundred_scales_are_kept() {
        {
            QSettings settings(settingsPath(), QSettings::IniFormat);
            saveUserScales(settings, numbered(150));
            // Of 150 scales passed in, the size is written as 100.
            QCOMPARE(settings.value(QStringLiteral("scales/kept/size")).toInt(), 100);
        }
        QStringList lines{QStringLiteral("kept\\size=150")};
        for (int i = 1; i <= 150; ++i)
            lines << QStringLiteral("kept\\%1\\name=Line %2").arg(i).arg(i - 1)
                  << QStringLiteral("kept\\%1\\ratio=%2").arg(i).arg(19 + i);
        QCOMPARE(written(loadedFrom(lines)), written(numbered(100)));
    }

    void damaged_settings_load_only_the_good_scales_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("loaded");
        // These pieces form a good first entry, which every row reuses so that dropping only the
        // bad second entry can be seen.
        const QString garden = QStringLiteral("kept\\1\\name=Garden");
        const QString gardenRatio = QStringLiteral("kept\\1\\ratio=26");
        const QString size2 = QStringLiteral("kept\\size=2");
        const QStringList gardenOnly{QStringLiteral("Garden|26")};
        // A second entry, bad in one way, after a good first one.
        const auto second = [&](const QString& name, const QString& ratio) {
            return QStringList{garden, gardenRatio, QStringLiteral("kept\\2\\name=") + name,
                               QStringLiteral("kept\\2\\ratio=") + ratio, size2};
        };
        QTest::newRow("two good ones")
            << second(QStringLiteral("Shelf"), QStringLiteral("87.5"))
            << QStringList{QStringLiteral("Garden|26"), QStringLiteral("Shelf|87.5")};
        // A ratio of exactly 100000 loads, while the row for 100000.001 further down does not.
        QTest::newRow("edges of the ratio")
            << second(QStringLiteral("Largest"), QStringLiteral("100000"))
            << QStringList{QStringLiteral("Garden|26"), QStringLiteral("Largest|100000")};
        // In QSettings INI files, an unquoted comma turns a value into a string list, so "a, b"
        // and "3, 4" are read as lists and the entry is dropped.
        QTest::newRow("name is a list")
            << second(QStringLiteral("a, b"), QStringLiteral("30")) << gardenOnly;
        // @ByteArray(...) and @Invalid() are QSettings' INI notations for a byte array and an
        // invalid value. Either one read as a name or ratio drops the entry.
        QTest::newRow("name is bytes")
            << second(QStringLiteral("@ByteArray(Shelf)"), QStringLiteral("30")) << gardenOnly;
        QTest::newRow("name is invalid")
            << second(QStringLiteral("@Invalid()"), QStringLiteral("30")) << gardenOnly;
        QTest::newRow("ratio is a list")
            << second(QStringLiteral("Shelf"), QStringLiteral("3, 4")) << gardenOnly;
        QTest::newRow("ratio is bytes")
            << second(QStringLiteral("Shelf"), QStringLiteral("@ByteArray(30)")) << gardenOnly;
        QTest::newRow("ratio NaN")
            << second(QStringLiteral("Shelf"), QStringLiteral("nan")) << gardenOnly;
        QTest::newRow("ratio infinite")
            << second(QStringLiteral("Shelf"), QStringLiteral("inf")) << gardenOnly;
        QTest::newRow("ratio 0") << second(QStringLiteral("Shelf"), QStringLiteral("0"))
                                 << gardenOnly;
        QTest::newRow("ratio negative")
            << second(QStringLiteral("Shelf"), QStringLiteral("-26")) << gardenOnly;
        QTest::newRow("ratio 1e9")
            << second(QStringLiteral("Shelf"), QStringLiteral("1e9")) << gardenOnly;
        QTest::newRow("ratio just above the largest")
            << second(QStringLiteral("Shelf"), QStringLiteral("100000.001")) << gardenOnly;
        QTest::newRow("ratio with words")
            << second(QStringLiteral("Shelf"), QStringLiteral("26 feet")) << gardenOnly;
        QTest::newRow("ratio empty") << second(QStringLiteral("Shelf"), QString()) << gardenOnly;
        QTest::newRow("ratio missing")
            << QStringList{garden, gardenRatio, QStringLiteral("kept\\2\\name=Shelf"), size2}
            << gardenOnly;
        QTest::newRow("name empty") << second(QString(), QStringLiteral("30")) << gardenOnly;
        // The quotes keep the spaces, and the \t escape inside them becomes a tab, so the name
        // cleans down to nothing and the entry is dropped.
        QTest::newRow("name of spaces and tabs")
            << second(QStringLiteral("\"  \\t \""), QStringLiteral("30")) << gardenOnly;
        QTest::newRow("name of 10 KB")
            << second(QString(10240, u'x'), QStringLiteral("30")) << gardenOnly;
        // A name of 61 characters is dropped while one of 60 loads, so 60 is the longest name
        // allowed.
        QTest::newRow("name of 61 characters")
            << second(QString(61, u'x'), QStringLiteral("30")) << gardenOnly;
        QTest::newRow("name of 60 characters")
            << second(QString(60, u'x'), QStringLiteral("30"))
            << QStringList{QStringLiteral("Garden|26"), QString(60, u'x') + QStringLiteral("|30")};
        // After INI unescaping, the name holds spaces, a tab, a newline and the character 0x01.
        // Cleaning removes them all, leaving "Shelf", which loads.
        QTest::newRow("name with control characters and spaces")
            << second(QStringLiteral("\" Sh\\telf\\n\\x1 \""), QStringLiteral("30"))
            << QStringList{QStringLiteral("Garden|26"), QStringLiteral("Shelf|30")};
        // A name already taken, in any letter case, drops the later entry while the first one
        // stays.
        QTest::newRow("same name again")
            << second(QStringLiteral("Garden"), QStringLiteral("30")) << gardenOnly;
        QTest::newRow("same name in capitals")
            << second(QStringLiteral("GARDEN"), QStringLiteral("30")) << gardenOnly;
        // A size far beyond the entries present loads only the valid entries it finds. A size that
        // is not a number (two rows below) loads nothing, not even the good entry 1.
        QTest::newRow("size of a million, no entries")
            << QStringList{QStringLiteral("kept\\size=1000000")} << QStringList{};
        QTest::newRow("size of a million, one entry")
            << QStringList{garden, gardenRatio, QStringLiteral("kept\\size=1000000")} << gardenOnly;
        QTest::newRow("size not a number")
            << QStringList{garden, gardenRatio, QStringLiteral("kept\\size=many")} << QStringList{};
        // Entries numbered beyond the stated size are ignored.
        QTest::newRow("entries past the size")
            << QStringList{garden, gardenRatio, QStringLiteral("kept\\2\\name=Shelf"),
                           QStringLiteral("kept\\2\\ratio=30"), QStringLiteral("kept\\size=1")}
            << gardenOnly;
        // A plain value stands where the array's group belongs, so no scale is read.
        QTest::newRow("a value where the list belongs")
            << QStringList{QStringLiteral("kept=Garden")} << QStringList{};
        // Entry 1 has an invalid name and entry 2 a NaN ratio, so Garden first loads from entry 4;
        // entry 6's "garden" is then a duplicate, and of the three Shelf entries only entry 9 has
        // a valid ratio. The result shows that names from dropped entries do not count as taken.
        QTest::newRow("everything at once")
            << QStringList{QStringLiteral("kept\\1\\name=@Invalid()"),
                           QStringLiteral("kept\\1\\ratio=26"),
                           QStringLiteral("kept\\2\\name=Garden"),
                           QStringLiteral("kept\\2\\ratio=nan"),
                           QStringLiteral("kept\\3\\name="),
                           QStringLiteral("kept\\3\\ratio=30"),
                           QStringLiteral("kept\\4\\name=Garden"),
                           QStringLiteral("kept\\4\\ratio=26"),
                           QStringLiteral("kept\\5\\name=") + QString(10240, u'y'),
                           QStringLiteral("kept\\5\\ratio=30"),
                           QStringLiteral("kept\\6\\name=garden"),
                           QStringLiteral("kept\\6\\ratio=32"),
                           QStringLiteral("kept\\7\\name=Shelf"),
                           QStringLiteral("kept\\7\\ratio=1e9"),
                           QStringLiteral("kept\\8\\name=Shelf"),
                           QStringLiteral("kept\\8\\ratio=0"),
                           QStringLiteral("kept\\9\\name=Shelf"),
                           QStringLiteral("kept\\9\\ratio=87.5"),
                           QStringLiteral("kept\\size=1000000")}
            << QStringList{QStringLiteral("Garden|26"), QStringLiteral("Shelf|87.5")};
    }

    void damaged_settings_load_only_the_good_scales() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, loaded);
        // The comparison uses the written forms, so both order and exact ratios count.
        QCOMPARE(written(loadedFrom(lines)), loaded);
    }

    void a_ratio_shows_the_name_it_was_kept_under() {
        const std::vector<UserScale> kept = {{QStringLiteral("Garden"), 26},
                                             {QStringLiteral("Shelf"), 20.3},
                                             {QStringLiteral("Garden again"), 26}};
        // Two entries share 26, and the first one's name, Garden, is the one returned.
        QCOMPARE(userScaleNameFor(kept, 26), std::optional<QString>(QStringLiteral("Garden")));
        QCOMPARE(userScaleNameFor(kept, 20.3), std::optional<QString>(QStringLiteral("Shelf")));
        // Exactly that ratio, not one that writes the same.
        QCOMPARE(userScaleNameFor(kept, std::nextafter(20.3, 21.0)), std::optional<QString>());
        QCOMPARE(userScaleNameFor(kept, 20.3 + 1e-12), std::optional<QString>());
        // An empty list yields no name.
        QCOMPARE(userScaleNameFor({}, 26), std::optional<QString>());
    }

    // ------------------------------------------------------------ the names

    void names_are_checked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("renaming");  // -1: a new scale
        QTest::addColumn<ScaleNameFault>("fault");
        const auto row = [](const char* name, const QString& typed, int renaming,
                            ScaleNameFault fault) {
            // This helper adds one row: the raw typed text, the index being renamed, and the fault
            // expected.
            QTest::newRow(name) << typed << renaming << fault;
        };
        row("a new name", QStringLiteral("Loft"), -1, ScaleNameFault::None);
        // The name is cleaned before the check, so "  Lo\tft\n" is checked as "Loft", while
        // scaleNameRefusal below receives the raw typed text.
        row("cleaned before it is checked", QStringLiteral("  Lo\tft\n"), -1, ScaleNameFault::None);
        row("empty", QString(), -1, ScaleNameFault::Empty);
        row("control characters only", QStringLiteral(" \t\r\n "), -1, ScaleNameFault::Empty);
        row("60 characters", QString(60, u'x'), -1, ScaleNameFault::None);
        row("61 characters", QString(61, u'x'), -1, ScaleNameFault::TooLong);
        // The limit counts characters, not UTF-16 units: each 🚂 takes two QChars, so 60 emoji are
        // 120 units and still pass, while 61 are refused as TooLong.
        row("60 emoji", QStringLiteral("🚂").repeated(60), -1, ScaleNameFault::None);
        row("61 emoji", QStringLiteral("🚂").repeated(61), -1, ScaleNameFault::TooLong);
        row("a preset", QStringLiteral("HO"), -1, ScaleNameFault::Preset);
        // Preset names are compared ignoring case.
        row("a preset in small letters", QStringLiteral("british n"), -1, ScaleNameFault::Preset);
        row("a preset when renaming", QStringLiteral("G"), 0, ScaleNameFault::Preset);
        row("a kept name", QStringLiteral("Shelf"), -1, ScaleNameFault::Taken);
        row("a kept name in capitals", QStringLiteral("MY GARDEN LINE"), -1, ScaleNameFault::Taken);
        row("another kept name when renaming", QStringLiteral("Shelf"), 0, ScaleNameFault::Taken);
        // Renaming index 0 may keep its own name in other capitals, while another kept name stays
        // Taken.
        row("its own name when renaming", QStringLiteral("My Garden Line"), 0,
            ScaleNameFault::None);
    }

    void names_are_checked() {
        QFETCH(QString, typed);
        QFETCH(int, renaming);
        QFETCH(ScaleNameFault, fault);
        // A table value of -1 becomes nullopt, meaning a new scale is being named; any other value
        // is the index of the scale being renamed.
        const std::optional<std::size_t> which =
            renaming < 0 ? std::nullopt : std::optional<std::size_t>(renaming);
        QCOMPARE(checkScaleName(cleanScaleName(typed), kGardenAndShelf, which), fault);
        // The refusal's text is empty exactly when there is no fault.
        QCOMPARE(scaleNameRefusal(fault, typed).isEmpty(), fault == ScaleNameFault::None);
    }

    void a_hundred_kept_scales_take_no_more_but_may_be_renamed() {
        const std::vector<UserScale> full = numbered(100);
        // The Full fault applies only to adding: 99 kept scales leave room for one more, and
        // renaming index 5 among 100 is accepted.
        QCOMPARE(checkScaleName(QStringLiteral("Loft"), full), ScaleNameFault::Full);
        QCOMPARE(checkScaleName(QStringLiteral("Loft"), numbered(99)), ScaleNameFault::None);
        QCOMPARE(checkScaleName(QStringLiteral("Loft"), full, 5), ScaleNameFault::None);
    }

    // ------------------------------------------------------------ Custom Scale, Keep as

    void custom_dialog_keeps_a_named_scale_data() {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("keptCount");
        QTest::addColumn<double>("taken");  // 0: refused
        QTest::addColumn<QString>("kept");  // what keptName() gives, or the refusal's words
        // An empty name keeps nothing, and keptName() gives "".
        QTest::newRow("ratio alone") << "26"
                                     << "" << 3 << 26.0 << "";
        // The "1:27" form is accepted, and the name is kept with its outer spaces trimmed.
        QTest::newRow("ratio and name") << "1:27"
                                        << "  My loft line  " << 3 << 27.0 << "My loft line";
        // A ratio has one name: a preset's, or the one it is kept under.
        QTest::newRow("a preset's ratio") << "87.1"
                                          << "Mine" << 3 << 0.0 << "1:87.1 is HO already";
        QTest::newRow("a kept ratio")
            << "1:26"
            << "Loft" << 3 << 0.0 << "1:26 is kept as My garden line already";
        // A name of spaces alone counts as no name: the scale is taken with an empty keptName()
        // rather than refused as Empty.
        QTest::newRow("name of spaces") << "1/20.3"
                                        << "   " << 3 << 20.3 << "";
        QTest::newRow("a preset's name") << "26"
                                         << "HO" << 3 << 0.0 << "preset";
        QTest::newRow("a kept name in other letters")
            << "26"
            << "shelf" << 3 << 0.0 << "already the name of a kept scale";
        QTest::newRow("a long name") << "26" << QString(61, u'x') << 3 << 0.0 << "at most 60";
        // With 100 kept, a name is refused with words about 100 scales, while the next row shows
        // that a ratio without a name is still taken.
        QTest::newRow("a hundred kept") << "26"
                                        << "Loft" << 100 << 0.0 << "100 scales";
        QTest::newRow("no name when a hundred are kept") << "26"
                                                         << "" << 100 << 26.0 << "";
        QTest::newRow("bad ratio, good name") << "1:0"
                                              << "Loft" << 3 << 0.0 << "not a scale";
        // Blanks around each part of the ratio are allowed.
        QTest::newRow("blanks around each part") << " 1 : 26 "
                                                 << "" << 3 << 26.0 << "";
        // "26/1" is refused as not a scale, whereas "1/20.3" above is taken as 20.3.
        QTest::newRow("a fraction the wrong way round") << "26/1"
                                                        << "" << 3 << 0.0 << "not a scale";
    }

    void custom_dialog_keeps_a_named_scale() {
        QFETCH(QString, ratio);
        QFETCH(QString, name);
        QFETCH(int, keptCount);
        QFETCH(double, taken);
        QFETCH(QString, kept);
        // The dialog opens on ratio 160, with its text selected so the first keystrokes replace
        // it.
        CustomScaleDialog dialog(QLocale::c(), measure::NumberFormat{}, 160, nullptr);
        // A count of 3 stands for kGardenAndShelf; any other count uses that many numbered scales.
        dialog.setKept(keptCount == 3 ? kGardenAndShelf : numbered(keptCount));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The ratio stays the first line edit, where the main window's tests
        // and the user's first keystrokes find it.
        auto* ratioEdit = dialog.findChild<QLineEdit*>();
        QCOMPARE(ratioEdit->accessibleName(), QStringLiteral("Ratio"));
        QCOMPARE(QApplication::focusWidget(), ratioEdit);
        QCOMPARE(ratioEdit->selectedText(), QStringLiteral("160"));
        QTest::keyClicks(ratioEdit, ratio);
        // Tab is expected to move the focus from the ratio straight to the Keep as field.
        QTest::keyClick(ratioEdit, Qt::Key_Tab);
        QLineEdit* nameEdit = lineEditNamed(dialog, QStringLiteral("Keep as"));
        QVERIFY(nameEdit != nullptr);
        QCOMPARE(QApplication::focusWidget(), nameEdit);
        QCOMPARE(nameEdit->placeholderText(), QStringLiteral("Name (optional)"));
        QTest::keyClicks(nameEdit, name);
        // Return in the name field submits the dialog, which either closes it or shows a refusal.
        QTest::keyClick(nameEdit, Qt::Key_Return);
        if (taken == 0) {
            QVERIFY(dialog.isVisible());
            QVERIFY2(labelSaying(dialog, kept) != nullptr, qPrintable(kept));
            // The field at fault takes the focus, its text selected for
            // retyping.
            QLineEdit* atFault = kept == QLatin1String("not a scale") ? ratioEdit : nameEdit;
            QCOMPARE(QApplication::focusWidget(), atFault);
            QCOMPARE(atFault->selectedText(), atFault->text());
        } else {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.ratio(), taken);
            QCOMPARE(dialog.keptName(), kept);
        }
    }

    void custom_dialog_keeps_the_name_typed_after_a_refusal() {
        CustomScaleDialog dialog(QLocale::c(), measure::NumberFormat{}, 160, nullptr);
        dialog.setKept(kGardenAndShelf);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* nameEdit = lineEditNamed(dialog, QStringLiteral("Keep as"));
        auto* ratioEdit = dialog.findChild<QLineEdit*>();
        // keyClicks sends the keys to the widget whatever has the focus. "27" replaces the
        // selected 160, and "Shelf" is a name already kept.
        QTest::keyClicks(ratioEdit, QStringLiteral("27"));
        QTest::keyClicks(nameEdit, QStringLiteral("Shelf"));
        // Return pressed in the ratio takes the user to the name at fault,
        // selected, so what they type next replaces it.
        QTest::mouseClick(ratioEdit, Qt::LeftButton);
        QTest::keyClick(ratioEdit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), nameEdit);
        // The keys go to whichever widget has the focus, so "Upper shelf" replaces "Shelf" only if
        // the focus has moved to the name with its text selected.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Upper shelf"));
        QTest::keyClick(nameEdit, Qt::Key_Return);
        QTest::keyClick(nameEdit, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.ratio(), 27.0);
        QCOMPARE(dialog.keptName(), QStringLiteral("Upper shelf"));
    }

    // ------------------------------------------------------------ Manage Scales

    void manage_dialog_lists_the_scales_by_name_and_ratio() {
        // The dialog is not shown here; the list's rows and buttons are checked as built.
        ManageScalesDialog dialog(kGardenAndShelf, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Manage Scales"));
        QCOMPARE(shown(dialog),
                 (QStringList{QStringLiteral("My garden line 1:26"), QStringLiteral("Shelf 1:87.5"),
                              QStringLiteral("Attic 1:45")}));
        QCOMPARE(listOf(dialog)->accessibleName(), QStringLiteral("Kept scales"));
        QVERIFY(buttonNamed(dialog, QStringLiteral("Rename")) != nullptr);
        QVERIFY(buttonNamed(dialog, QStringLiteral("Remove")) != nullptr);
    }

    void delete_removes_the_selected_scale_and_moves_on() {
        // Row 1, Shelf, is clicked.
        auto dialog = manage(1);
        QVERIFY(dialog != nullptr);
        QListWidget* list = listOf(*dialog);
        QCOMPARE(list->currentRow(), 1);
        // Delete removes the current row from the list.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(shown(*dialog), (QStringList{QStringLiteral("My garden line 1:26"),
                                              QStringLiteral("Attic 1:45")}));
        // The one below takes its place; at the end, the one above.
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(shown(*dialog), QStringList{QStringLiteral("My garden line 1:26")});
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(shown(*dialog).isEmpty());
        // Once the list is empty, both buttons are disabled and a label says that no scales are
        // kept.
        QVERIFY(!buttonNamed(*dialog, QStringLiteral("Remove"))->isEnabled());
        QVERIFY(!buttonNamed(*dialog, QStringLiteral("Rename"))->isEnabled());
        QVERIFY(labelSaying(*dialog, QStringLiteral("No scales are kept")) != nullptr);
        // Return on an empty list still accepts the dialog, and the accepted list is empty.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(dialog->scales().empty());
    }

    void remove_button_removes_the_clicked_scale() {
        auto dialog = manage(2);
        QVERIFY(dialog != nullptr);
        QTest::mouseClick(buttonNamed(*dialog, QStringLiteral("Remove")), Qt::LeftButton);
        // Removing row 2, Attic, leaves the first two scales in their order.
        QCOMPARE(written(dialog->scales()), written({kGardenAndShelf[0], kGardenAndShelf[1]}));
        QCOMPARE(shown(*dialog).size(), 2);
    }

    void f2_renames_the_selected_scale_in_place() {
        auto dialog = manage(1);
        QVERIFY(dialog != nullptr);
        // F2 opens an in-place editor, which takes the focus.
        QTest::keyClick(listOf(*dialog), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        // The name alone is edited, not the ratio after it.
        QCOMPARE(editor->text(), QStringLiteral("Shelf"));
        QCOMPARE(editor->selectedText(), QStringLiteral("Shelf"));
        // The typed text replaces the selected "Shelf", and the spaces around it are trimmed when
        // the name is taken.
        QTest::keyClicks(editor, QStringLiteral("  Upper shelf "));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the typed name once the key has been handled.
        QTRY_COMPARE(shown(*dialog).at(1), QStringLiteral("Upper shelf 1:87.5"));
        // Return ended the editing, not the dialog; the next one is OK.
        QVERIFY(dialog->isVisible());
        // With the editor closed, the list has the focus again, and Return there accepts the
        // dialog.
        QTest::keyClick(listOf(*dialog), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->scales().at(1).name, QStringLiteral("Upper shelf"));
        // Renaming leaves the ratio unchanged.
        QCOMPARE(dialog->scales().at(1).ratio, 87.5);
    }

    void rename_refuses_a_name_in_use_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("words");
        QTest::newRow("another kept scale's") << "my garden line"
                                              << "already the name of a kept scale";
        QTest::newRow("a preset's") << "OO"
                                    << "preset";
        QTest::newRow("nothing") << ""
                                 << "needs a name";
        // A name of 61 characters is one over the limit.
        QTest::newRow("too long") << QString(61, u'x') << "at most 60";
    }

    void rename_refuses_a_name_in_use() {
        QFETCH(QString, typed);
        QFETCH(QString, words);
        auto dialog = manage(2);
        QVERIFY(dialog != nullptr);
        QTest::mouseClick(buttonNamed(*dialog, QStringLiteral("Rename")), Qt::LeftButton);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->text(), QStringLiteral("Attic"));
        // The editor opens with the whole name selected, so Backspace clears it; the "nothing" row
        // is left with an empty name.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The refusal appears only after the editor hands back its text, so the check waits for
        // it.
        QTRY_VERIFY2(labelSaying(*dialog, words) != nullptr, qPrintable(words));
        QVERIFY(dialog->isVisible());
        // After a refusal, both the row and the dialog's scales keep the old name.
        QCOMPARE(shown(*dialog).at(2), QStringLiteral("Attic 1:45"));
        QCOMPARE(written(dialog->scales()), written(kGardenAndShelf));
    }

    void cancel_after_changes_is_a_rejection() {
        auto dialog = manage(0);
        QVERIFY(dialog != nullptr);
        QTest::keyClick(listOf(*dialog), Qt::Key_Delete);
        // Escape rejects the dialog even after a scale was removed, so the result is Rejected.
        QTest::keyClick(listOf(*dialog), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN creates the QApplication before the slots run.
QTEST_MAIN(UserScalesTest)
#include "user_scales_test.moc"
