// The sheet model and the document around it, without any widget: what a
// line shows after typing, clearing, another scale, undo and redo, and what
// survives the sheet file.
#include "sheet/model.h"
#include "document/Document.h"
#include "sheet/sheet.h"
#include "window/FaultText.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <QTemporaryDir>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Column = MeasureColumn;
using Texts = std::array<std::string, kColumnCount>;

// Reads the six texts the model shows for one line, in column order, so that a whole row can be
// compared with one Texts value.
Texts shownTexts(const sheet::SheetModel& model, int line) {
    return model.shown(line).text;
}

// Reads the whole file as raw bytes; a missing file gives an empty string, since the stream then
// yields nothing.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes in binary mode, so line ends and quotes reach the file exactly as the test
// spells them.
void spit(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ------------------------------------------------------------ blanks

// Every text of blanks alone is empty wherever it comes from: a file's cell,
// a typed box, a pasted cell. None is "no number".
struct BlankCase {
    const char* name;
    std::string text;
};

// Each case is a single kind of blank character, plus one that mixes them all; the names double as
// the test names.
const BlankCase kBlanks[] = {
    {"Space", " "},        {"Tab", "\t"},      {"CarriageReturn", "\r"},   {"LineFeed", "\n"},
    {"VerticalTab", "\v"}, {"FormFeed", "\f"}, {"Mixed", " \f\v\t \r\n "},
};

// Lets googletest print a case by its name instead of dumping the blank bytes, which would show
// nothing readable.
void PrintTo(const BlankCase& row, std::ostream* out) {
    *out << row.name;
}

class BlankTest : public testing::TestWithParam<BlankCase> {};

TEST_P(BlankTest, ReadFromAFileTheCellIsEmpty) {
    const std::string bytes = "Feet,Inches,Millimetres,Information\n\"" + GetParam().text +
                              "\",,,siding\n25,\"" + GetParam().text + "\",,yard\n";
    const sheet::ReadResult read = sheet::readSheet(bytes, "blanks.csv", 87, {}, sheet::kMaxLines);
    ASSERT_FALSE(read.fault) << sheet::englishMessage(*read.fault);
    ASSERT_TRUE(read.sheet);
    ASSERT_EQ(read.sheet->lines.size(), 2u);
    // No column holds a number, so the line has no source at all, though its note is still read.
    EXPECT_EQ(read.sheet->lines[0].source, std::nullopt);
    EXPECT_EQ(read.sheet->lines[0].note, "siding");
    // The blank inches beside 25 feet leave Feet as the source instead of making the line invalid.
    EXPECT_EQ(read.sheet->lines[1].source, Column::Feet);
}

TEST_P(BlankTest, TypedTheBoxIsNoUnreadableNumber) {
    sheet::SheetModel model;
    // Three kinds of column are covered: a feet box that has an inches partner, plain millimetres,
    // and a model-scale box.
    for (const Column column : {Column::Feet, Column::MM, Column::NScaleI}) {
        model.type(0, column, GetParam().text);
        EXPECT_FALSE(model.shown(0).unreadable[indexOf(column)]) << indexOf(column);
    }
    // Feet's partner of blanks alone counts as no inches, not as a wrong one.
    model.type(0, Column::Feet, "2");
    model.type(0, Column::Inches, GetParam().text);
    // Retyping the feet makes the model take the blank inches box as the feet's partner; 2 ft with
    // zero inches is 2 × 304.8 = 609.600 mm.
    model.type(0, Column::Feet, "2");
    EXPECT_FALSE(model.shown(0).unreadable[indexOf(Column::Inches)]);
    EXPECT_EQ(model.shown(0).text[indexOf(Column::MM)], "609.600");
}

TEST_P(BlankTest, PastedTheCellIsLeftEmptyAndNotReported) {
    // Pasting at Millimetres spreads the cells to the right. The blank lands in Millimetres, 12.5
    // in model millimetres, an empty cell in model inches, and the note in the label.
    sheet::SheetModel model;
    // Quoted, so that a tab or a line break stays inside its cell.
    const sheet::SheetModel::Pasted pasted =
        model.pasted(0, Column::MM, "\"" + GetParam().text + "\"\t12.5\t\tsiding");
    // The blank cell is not counted as a cell that was left out, so nothing is reported to the
    // user.
    EXPECT_EQ(pasted.leftOutCells, std::vector<sheet::SheetModel::LeftOutCell>{});
    ASSERT_EQ(pasted.lines.size(), 1u);
    // The first number on the line is the 12.5 in model millimetres, so that column becomes the
    // source, not the blank Millimetres cell.
    EXPECT_EQ(pasted.lines[0].source, Column::NScaleM);
    EXPECT_EQ(pasted.lines[0].note, "siding");
}

// The generator names each instance after its case, which works because every case name is a plain
// identifier.
INSTANTIATE_TEST_SUITE_P(Blanks, BlankTest, testing::ValuesIn(kBlanks),
                         [](const testing::TestParamInfo<BlankCase>& row) {
                             return std::string(row.param.name);
                         });

// ------------------------------------------------------------ typing

struct TypedCase {
    const char* name;
    // What is typed, in order: a column and its text.
    std::vector<std::pair<Column, std::string>> typed;
    // The scale's denominator, e.g. 160 for 1:160; it is set before anything is typed.
    double ratio;
    // The texts expected in the six columns: feet, inches, millimetres, model millimetres, model
    // inches, label.
    Texts shown;
    // The column the line is expected to be converted from after the last entry.
    Column source;
};

void PrintTo(const TypedCase& row, std::ostream* out) {
    *out << row.name;
}

class TypingTest : public testing::TestWithParam<TypedCase> {};

// The texts worked out by hand (a foot is 304.8 mm; at 1:87.1 a metre is
// 11.481 mm), so that the conversion is checked independently of its code.
TEST_P(TypingTest, ShowsTheLengthConvertedFromTheBoxTypedIn) {
    sheet::SheetModel model;
    model.setRatio(GetParam().ratio);
    for (const auto& [column, text] : GetParam().typed) model.type(2, column, text);
    // For example, 25.4 mm at 1:160 is 0 ft 1.000 in. In the model that is 25.4 / 160 = 0.15875
    // mm, shown as 0.159, and 0.15875 / 25.4 = 0.00625 in, shown as 0.006. The typed box keeps the
    // text as typed.
    EXPECT_EQ(shownTexts(model, 2), GetParam().shown);
    // The source is the last number column typed; typing a label, as in the_note_beside_a_length,
    // does not change it.
    EXPECT_EQ(model.line(2).source, GetParam().source);
    for (int other : {0, 1, 3, 4, 5}) EXPECT_TRUE(model.line(other).isBlank()) << other;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypingTest,
    testing::Values(TypedCase{"millimetres_at_N",
                              {{Column::MM, "25.4"}},
                              160,
                              {"0.000", "1.000", "25.4", "0.159", "0.006", ""},
                              Column::MM},
                    TypedCase{"a_metre_at_HO",
                              {{Column::MM, "1000"}},
                              87.1,
                              {"3.000", "3.370", "1000", "11.481", "0.452", ""},
                              Column::MM},
                    TypedCase{"ten_feet_at_O",
                              {{Column::Feet, "10"}},
                              48,
                              {"10", "", "3048.000", "63.500", "2.500", ""},
                              Column::Feet},
                    TypedCase{"model_inches_carry_a_whole_foot",
                              {{Column::NScaleI, "0.75"}},
                              160,
                              {"10.000", "0.000", "3048.000", "19.050", "0.75", ""},
                              Column::NScaleI},
                    TypedCase{"model_millimetres_at_G",
                              {{Column::NScaleM, "135.4"}},
                              22.5,
                              {"9.000", "11.941", "3046.500", "135.4", "5.331", ""},
                              Column::NScaleM},
                    TypedCase{"feet_keep_the_inches_the_line_showed",
                              {{Column::MM, "25.4"}, {Column::Feet, "2"}},
                              160,
                              {"2", "1.000", "635.000", "3.969", "0.156", ""},
                              Column::Feet},
                    TypedCase{"inches_after_feet_keep_the_typed_feet",
                              {{Column::Feet, "2"}, {Column::Inches, "30"}},
                              160,
                              {"2", "30", "1371.600", "8.572", "0.338", ""},
                              Column::Inches},
                    TypedCase{"the_note_beside_a_length",
                              {{Column::Label, "shed"}, {Column::NScaleI, "1"}},
                              160,
                              {"13.000", "4.000", "4064.000", "25.400", "1", "shed"},
                              Column::NScaleI},
                    TypedCase{"an_emptied_source_shows_zero",
                              {{Column::MM, "5"}, {Column::MM, ""}},
                              160,
                              {"0.000", "0.000", "", "0.000", "0.000", ""},
                              Column::MM}));

// What the window shows of a line is what the sheet file writes for it, at
// every scale and from every source.
TEST(SheetModel, ShowsWhatTheSheetFileWrites) {
    // The ratios include the extremes 1 and 100000, so the texts written at very small and very
    // large scales are compared too.
    for (const double ratio : {160.0, 87.1, 22.5, 1.0, 100000.0}) {
        sheet::SheetModel model;
        // Adding two lines to the six of a new model makes room for the seven lines typed below.
        model.addLines(2);
        model.setRatio(ratio);
        model.type(0, Column::MM, "1000");
        model.type(1, Column::Feet, "12");
        model.type(1, Column::Inches, "7.5");
        model.type(2, Column::Inches, "-3");
        model.type(3, Column::NScaleM, "19.05");
        model.type(4, Column::NScaleI, "0.333");
        model.type(5, Column::Label, "note, \"quoted\"");
        model.type(6, Column::MM, "1e306");
        // The file is read back with 1:160 passed in, yet the ratio read must equal the one
        // written, so the scale travels in the file's text.
        const sheet::ReadResult read =
            sheet::readSheet(sheet::writeSheet(model.sheet(), sheet::kCommaDialect), "written.csv",
                             160, model.numberFormat());
        ASSERT_TRUE(read.sheet.has_value());
        ASSERT_EQ(read.sheet->ratio, ratio);
        ASSERT_EQ(read.sheet->lines.size(), 7U);
        for (int line = 0; line < 7; ++line) {
            // The line read back is converted independently with showLine and must give exactly
            // the texts the model shows for the same line.
            EXPECT_EQ(sheet::showLine(read.sheet->lines[static_cast<std::size_t>(line)], ratio,
                                      read.sheet->notation)
                          .text,
                      shownTexts(model, line))
                << "line " << line << " at 1:" << ratio;
        }
    }
}

TEST(SheetModel, ReadsTypedNumbersInTheUsersLocale) {
    // Decimal comma with a dot for groups. A dot typed after one digit group is read as a
    // thousands separator, and one in the wrong place does not give a number.
    sheet::SheetModel model(measure::NumberFormat{",", "."});
    model.type(0, Column::MM, "25,4");
    model.type(1, Column::Feet, "1.016");    // a thousand and sixteen feet
    model.type(2, Column::NScaleM, "25.4");  // a group separator in the wrong place
    // Results are written as the user writes numbers, with a decimal comma.
    EXPECT_EQ(shownTexts(model, 0), (Texts{"0,000", "1,000", "25,4", "0,159", "0,006", ""}));
    // 1.016 feet is read as 1016 ft, and 1016 × 304.8 = 309676.8 mm.
    EXPECT_EQ(model.shown(1)[Column::MM], "309676,800");
    EXPECT_EQ(model.shown(2)[Column::MM], "0,000");
    // So a result that becomes the partner of what is typed next reads back
    // as the same number: 3,370 inches beside 2 feet, not 3370.
    model.type(3, Column::MM, "1000");
    EXPECT_EQ(model.shown(3)[Column::Inches], "3,370");
    // The shown 3,370 in becomes the partner of 2 ft: 27.370 in × 25.4 = 695.198 mm. The result
    // holds only if the decimal comma is read back as a decimal point.
    model.type(3, Column::Feet, "2");
    EXPECT_EQ(model.shown(3)[Column::MM], "695,198");
    // Saved in the plain notation, whatever the locale.
    EXPECT_NE(sheet::writeSheet(model.sheet(), sheet::kCommaDialect)
                  .find("\n0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n"),
              std::string::npos);
}

TEST(Document, TellsItsViewsWhichLinesChanged) {
    std::vector<std::string> seen;
    // The document may hold at most 8 lines; a new one has 6.
    Document document(measure::NumberFormat{}, 8);
    QObject::connect(&document, &Document::linesAdded, [&seen](int previous) {
        seen.push_back("added " + std::to_string(previous));
    });
    QObject::connect(&document, &Document::linesChanged, [&seen](int first, int end) {
        seen.push_back("changed " + std::to_string(first) + "-" + std::to_string(end));
    });
    QObject::connect(&document, &Document::scaleChanged, [&seen] { seen.push_back("scale"); });
    // In the expected list, each typed or cleared line reports its half-open range. addLines
    // reports the previous count, 6. Only the first setScale to 87.1 reports anything, because the
    // second changes nothing. clearAll on an already blank sheet takes no step, so the undo takes
    // back the scale, which reports the scale and all 8 lines again.
    document.type(3, Column::MM, "1");
    document.clearLine(4);  // a blank line has nothing to clear
    document.clearLine(3);
    // Only 2 of the 5 requested lines fit under the bound of 8, and the return value is the number
    // actually added.
    EXPECT_EQ(document.addLines(5), 2) << "no more than the sheet's bound";
    document.setScale(87.1);
    document.setScale(87.1);
    document.clearAll();
    document.undo();  // the scale
    EXPECT_EQ(seen, (std::vector<std::string>{"changed 3-4", "changed 3-4", "added 6", "scale",
                                              "changed 0-8", "scale", "changed 0-8"}));
}

// ------------------------------------------------------------ the document

class DocumentTest : public testing::Test {
protected:
    // Each test gets its own temporary directory, which QTemporaryDir removes when the fixture is
    // destroyed.
    std::string path(const char* name) const { return directory_.filePath(name).toStdString(); }
    QString qpath(const char* name) const { return directory_.filePath(name); }

    // The sheet may hold up to the sheet library's largest line count, so the paste tests below
    // are not cut short by this bound.
    Document document{measure::NumberFormat{}, sheet::kMaxLines};
    // Bound to the document's model, and declared after document so that the document already
    // exists when the reference is made.
    const sheet::SheetModel& model = document.model();

private:
    QTemporaryDir directory_;
};

struct FaultCase {
    const char* name;
    // A plain function pointer, so each row is a lambda without captures. ASSERT macros in it end
    // that lambda only, not the test.
    void (*run)(Document& document, const QString& file);
};

void PrintTo(const FaultCase& row, std::ostream* out) {
    *out << row.name;
}

class FaultTest : public DocumentTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, StaysMended) {
    GetParam().run(document, qpath("sheet.csv"));
}

// Each of these once lost or misstated what the user had.
INSTANTIATE_TEST_SUITE_P(
    Table, FaultTest,
    testing::Values(FaultCase{"a_note_of_100000_characters_survives_open_and_save",
                              [](Document& document, const QString& file) {
                                  // A note far longer than an ordinary cell must come through
                                  // reading, the model and writing without being truncated.
                                  const std::string note(100000, 'n');
                                  spit(file.toStdString(),
                                       "Information,Millimetres\n" + note + ",5\n");
                                  ASSERT_FALSE(document.open(file));
                                  EXPECT_EQ(document.model().line(0).note, note);
                                  ASSERT_FALSE(document.saveTo(file));
                                  // On save the note is followed by the empty source field and the
                                  // source's name, so its full text appears between two commas.
                                  EXPECT_NE(
                                      slurp(file.toStdString()).find("," + note + ",Millimetres"),
                                      std::string::npos);
                              }},
                    FaultCase{"escape_then_another_scale_then_undo_converts_at_the_new_scale",
                              [](Document& document, const QString&) {
                                  const sheet::SheetModel& model = document.model();
                                  document.type(0, Column::MM, "1000");
                                  // endTyping closes the typing step, so the clear that follows is
                                  // a step of its own and not merged into the typing.
                                  document.endTyping();
                                  document.clearLine(0);
                                  document.setScale(87.1);
                                  // The first undo restores 1:160 and the second restores the
                                  // line, which is then shown at 1:160: 1000 / 160 = 6.250 model
                                  // mm.
                                  document.undo();
                                  document.undo();
                                  EXPECT_EQ(model.shown(0)[Column::NScaleM], "6.250")
                                      << "the scale is undone first, then the clear";
                                  document.setScale(87.1);
                                  EXPECT_EQ(model.shown(0)[Column::MM], "1000");
                                  EXPECT_EQ(model.shown(0)[Column::NScaleM], "11.481");
                                  // The double is compared exactly, so the value stored after the
                                  // scale change must be computed as exactly 1000 / 87.1.
                                  EXPECT_EQ(model.shown(0).values->nScaleM, 1000 / 87.1);
                              }},
                    FaultCase{"escape_and_undo_back_to_the_saved_sheet_is_unmodified",
                              [](Document& document, const QString& file) {
                                  document.type(1, Column::Feet, "3");
                                  ASSERT_FALSE(document.saveTo(file));
                                  // A successful save marks the current undo position as the clean
                                  // one; undo and redo move the modified flag relative to it.
                                  EXPECT_FALSE(document.isModified());
                                  document.clearLine(1);
                                  EXPECT_TRUE(document.isModified());
                                  document.undo();
                                  EXPECT_FALSE(document.isModified());
                                  document.redo();
                                  EXPECT_TRUE(document.isModified());
                              }}));

TEST_F(DocumentTest, UndoAndRedoOfClearAllSwapExactlyWhatWasThere) {
    document.type(0, Column::MM, "1000");
    document.type(2, Column::Inches, "7");
    document.type(2, Column::Label, "shed");
    document.type(4, Column::Label, "a note alone");
    // The lines are copied before the clear, so the undo can be compared line for line, notes
    // included.
    const std::vector<sheet::Line> before = model.sheet().lines;
    document.clearAll();
    EXPECT_TRUE(model.isBlank());
    EXPECT_EQ(document.history().undoText(), "Clear All");
    // A line typed after the clear is undone first, and comes back last.
    document.type(5, Column::MM, "12");
    document.undo();
    EXPECT_TRUE(model.isBlank());
    document.undo();
    EXPECT_EQ(model.sheet().lines, before);
    document.redo();
    document.redo();
    EXPECT_EQ(model.shown(5)[Column::MM], "12");
    EXPECT_TRUE(model.line(0).isBlank());
}

TEST_F(DocumentTest, TheUnsavedMarkIsTheUndoStacksCleanState) {
    // A save of the new, blank sheet marks the blank sheet as clean.
    ASSERT_FALSE(document.saveTo(qpath("sheet.csv")));
    document.type(0, Column::MM, "1");
    EXPECT_TRUE(document.isModified());
    document.clearLine(0);
    document.undo();
    // The first undo only restores the cleared typing, so the sheet still differs from the saved
    // blank one.
    EXPECT_TRUE(document.isModified()) << "the typing is still there";
    document.undo();
    EXPECT_FALSE(document.isModified()) << "the typing undone is the sheet as saved";
    document.redo();
    ASSERT_FALSE(document.saveTo(qpath("sheet.csv")));
    EXPECT_FALSE(document.isModified());
    document.setScale(48);
    // The scale is part of what is saved, so changing it alone makes the sheet modified.
    EXPECT_TRUE(document.isModified()) << "the file keeps the scale";
    document.undo();
    EXPECT_FALSE(document.isModified());
    document.setScale(48);
    // The added lines are blank; the second addLines after the save must leave the sheet
    // unmodified.
    document.addLines(3);
    ASSERT_FALSE(document.saveTo(qpath("sheet.csv")));
    document.addLines(3);
    EXPECT_FALSE(document.isModified()) << "blank lines change nothing the file holds";
}

TEST_F(DocumentTest, UndoingAnOpenBringsBackTheSheetItsScaleItsFileAndItsState) {
    document.type(0, Column::NScaleI, "1");
    ASSERT_FALSE(document.saveTo(qpath("mine.csv")));
    // The scale is given only on the first data line, and there are 8 lines, two more than a new
    // document has.
    spit(path("other.csv"), "Millimetres,Scale\n1,1:87.1\n2,\n3,\n4,\n5,\n6,\n7,\n8,\n");
    ASSERT_FALSE(document.open(qpath("other.csv")));
    EXPECT_EQ(model.lineCount(), 8);
    EXPECT_EQ(model.ratio(), 87.1);
    EXPECT_EQ(document.filePath(), qpath("other.csv"));
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.history().undoText(), "Open");

    // Undoing the open restores the scale, the lines and the file path from mine.csv. The two
    // extra lines stay and are blank.
    document.undo();
    EXPECT_EQ(model.lineCount(), 8) << "lines are never removed";
    EXPECT_EQ(model.ratio(), 160);
    // 1 model inch at 1:160 is 25.4 × 160 = 4064.000 mm, which shows that the line is back at
    // mine.csv's scale.
    EXPECT_EQ(model.shown(0)[Column::MM], "4064.000");
    EXPECT_TRUE(model.line(6).isBlank());
    EXPECT_EQ(document.filePath(), qpath("mine.csv"));
    EXPECT_FALSE(document.isModified()) << "the sheet is as mine.csv holds it";

    document.redo();
    EXPECT_EQ(model.shown(7)[Column::MM], "8");
    EXPECT_EQ(document.filePath(), qpath("other.csv"));
    EXPECT_FALSE(document.isModified());
}

// Open replaces the sheet in one change: each line is shown once, at the
// file's scale, never first at the old one.
TEST_F(DocumentTest, OpenTellsOfTheNewSheetOnce) {
    std::vector<std::string> seen;
    QObject::connect(&document, &Document::linesAdded, [&seen](int previous) {
        seen.push_back("added " + std::to_string(previous));
    });
    QObject::connect(&document, &Document::linesChanged, [&seen](int first, int end) {
        seen.push_back("changed " + std::to_string(first) + "-" + std::to_string(end));
    });
    QObject::connect(&document, &Document::scaleChanged, [&seen] { seen.push_back("scale"); });
    QObject::connect(&document, &Document::fileChanged,
                     [&seen](const QString&) { seen.push_back("file"); });
    spit(path("ho.csv"), "Millimetres,Scale\n1,1:87.1\n2,\n3,\n4,\n5,\n6,\n7,\n8,\n");
    ASSERT_FALSE(document.open(qpath("ho.csv")));
    // The scale is reported first, so the 6 existing lines are reported once at 1:87.1. After
    // that, the two lines added after the previous 6 are reported, and last the new file path.
    EXPECT_EQ(seen, (std::vector<std::string>{"scale", "changed 0-6", "added 6", "file"}));
}

// Undoing an Open brings back a sheet as its file held it only while no save
// since could have changed that file.
TEST_F(DocumentTest, UndoingAnOpenAfterASaveOfItsFileIsUnsaved) {
    spit(path("a.csv"), "Millimetres\n1\n");
    spit(path("b.csv"), "Millimetres\n2\n");
    ASSERT_FALSE(document.open(qpath("a.csv")));
    ASSERT_FALSE(document.open(qpath("b.csv")));
    ASSERT_FALSE(document.open(qpath("a.csv")));
    // The history is open a, open b, open a, then the typing; the save writes the 5 into a.csv.
    document.type(1, Column::MM, "5");
    ASSERT_FALSE(document.saveTo(qpath("a.csv")));
    EXPECT_FALSE(document.isModified());
    document.undo();  // the 5
    EXPECT_TRUE(document.isModified());
    document.undo();  // back to b.csv, as b.csv holds it
    EXPECT_EQ(document.filePath(), qpath("b.csv"));
    // The first open of a.csv restores the sheet as read back then, without the 5. Since a.csv now
    // holds the 5, that sheet no longer matches the file and counts as modified.
    document.undo();  // back to a.csv, without the 5 its file holds
    EXPECT_EQ(document.filePath(), qpath("a.csv"));
    EXPECT_TRUE(model.line(1).isBlank());
    EXPECT_TRUE(document.isModified());
}

// ------------------------------------------------------------ the history's bound

// Step k sets the scale 1:(200 + k), so the scale tells which steps are in.
void changeScales(Document& document, int from, int to) {
    // Each call is one separate undo step, because the scale differs from the one before.
    for (int k = from; k <= to; ++k) document.setScale(200.0 + k);
}

// Undoes every step the history holds.
void undoAll(Document& document) {
    while (document.history().canUndo()) document.undo();
}

TEST_F(DocumentTest, TheHistoryKeepsTheNewestHundredSteps) {
    // 150 steps against the count bound: ending at 1:250 shows that steps 1 to 50 were dropped and
    // steps 51 to 150 kept.
    changeScales(document, 1, 150);
    EXPECT_EQ(document.history().count(), Document::kMaxSteps);
    undoAll(document);
    EXPECT_EQ(model.ratio(), 250);  // as step 50 left it
}

// The chosen scale moves with the steps the history still holds: a choice
// whose step went with the oldest stays chosen, as it can no longer be undone.
TEST_F(DocumentTest, AChoiceBeyondTheHistoryStaysChosen) {
    changeScales(document, 1, 150);
    // After step 150 the chosen scale is 200 + 150 = 350. Undoing all kept steps goes back to step
    // 50's 250, and one redo gives step 51's 251.
    EXPECT_EQ(document.chosenRatio(), 350);
    undoAll(document);
    EXPECT_EQ(document.chosenRatio(), 250);  // as step 50 left it
    document.redo();
    EXPECT_EQ(document.chosenRatio(), 251);
}

TEST_F(DocumentTest, ASaveAmongTheKeptStepsStaysTheCleanState) {
    changeScales(document, 1, 120);
    ASSERT_FALSE(document.saveTo(qpath("kept.csv")));
    changeScales(document, 121, 150);
    // Undoing the 30 steps after the save returns to step 120, that is 1:320, the position marked
    // as saved.
    for (int k = 0; k < 30; ++k) document.undo();
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(model.ratio(), 320);
}

TEST_F(DocumentTest, ASaveThatLeftTheHistoryLeavesTheSheetUnsaved) {
    changeScales(document, 1, 10);
    ASSERT_FALSE(document.saveTo(qpath("dropped.csv")));
    // The count bound drops the steps up to 50, the saved step 10 among them, so no position left
    // in the history matches the file.
    changeScales(document, 11, 150);
    undoAll(document);
    EXPECT_TRUE(document.isModified());
    while (document.history().canRedo()) {
        document.redo();
        EXPECT_TRUE(document.isModified());
    }
}

// Twelve such pastes grew the process by a third of a gigabyte: the history
// now drops its oldest pastes, measured as the heap holds them, and what it
// keeps still undoes to the right sheet.
TEST_F(DocumentTest, TheHistoryStaysUnderItsBoundAfter200LargePastes) {
    // Each paste is 2000 lines with a 1024-character note, about 2 MB of notes for each step.
    constexpr int kLines = 2000;
    constexpr int kPastes = 200;
    const auto paste = [&](int k) {
        std::vector<sheet::Line> lines(kLines);
        for (sheet::Line& line : lines) {
            line.note = "paste " + std::to_string(k) + " ";
            line.note.resize(1024, 'x');
        }
        document.paste(0, std::move(lines));
    };
    paste(0);
    // The heap's allocated bytes after the first paste are the baseline, so later growth is
    // measured against a sheet that is already full.
    const std::size_t before = mallinfo2().uordblks;
    for (int k = 1; k <= kPastes; ++k) paste(k);
    EXPECT_LE(document.historyBytes(), Document::kMaxHistoryBytes);
    // Growth may exceed the history's byte bound by at most 16 MiB, a margin for the current sheet
    // and allocator overhead.
    EXPECT_LT(mallinfo2().uordblks, before + Document::kMaxHistoryBytes + (std::size_t{16} << 20));

    const int kept = document.history().count();
    // More than 40 but fewer than kMaxSteps steps remain, so it is the byte bound, not the count
    // bound, that dropped the oldest pastes.
    EXPECT_GT(kept, 40);
    EXPECT_LT(kept, Document::kMaxSteps);
    undoAll(document);
    // Pastes 0 to 200 took 201 steps; if the last kept ones are pastes 200 − kept + 1 to 200,
    // undoing them all leaves paste 200 − kept's notes. For example, kept = 60 leaves "paste 140
    // ".
    const std::string oldest = "paste " + std::to_string(kPastes - kept) + " ";
    EXPECT_EQ(model.line(0).note.substr(0, oldest.size()), oldest);
    // The blank starting sheet was saved nowhere, and its steps are gone, so the sheet stays
    // modified.
    EXPECT_TRUE(document.isModified());
    while (document.history().canRedo()) document.redo();
    EXPECT_EQ(model.line(kLines - 1).note.substr(0, 10), "paste 200 ");
}

// Typing goes on merging into its step across a bound that drops old steps.
TEST_F(DocumentTest, TypingMergesAfterTheHistoryDroppedItsOldestSteps) {
    // The 100 scale steps fill the history to the count bound before the typing starts.
    changeScales(document, 1, 100);
    document.type(0, Column::MM, "1");
    // "1" pushes a typing step that drops the oldest scale step; "12" merges into it, so the count
    // stays at the bound and one undo clears the line.
    document.type(0, Column::MM, "12");
    EXPECT_EQ(document.history().count(), Document::kMaxSteps);
    document.undo();
    EXPECT_TRUE(model.line(0).isBlank());
}

// Only the document changes its history: a view holds a const one, which
// takes no step, while the history itself would take one.
template <class H>
concept TakesSteps = requires(H& history, std::unique_ptr<HistoryStep> step) {
    // Satisfied when a step can be pushed through the given type, which H& makes a reference of
    // the same constness.
    history.push(std::move(step));
};
template <class H>
concept RunsSteps = requires(H& history) {
    history.undo();
    history.clear();
};
template <class D>
concept HistoryFromOutside = requires(D& document) {
    { document.history() } -> TakesSteps;
};
template <class D>
concept RunsHistoryFromOutside = requires(D& document) {
    { document.history() } -> RunsSteps;
};
// The asserts show that a History changes only through a non-const object, and that what
// Document::history() returns allows neither pushing nor undo or clear.
static_assert(TakesSteps<History> && RunsSteps<History>);
static_assert(!TakesSteps<const History> && !RunsSteps<const History>);
static_assert(!HistoryFromOutside<Document> && !RunsHistoryFromOutside<Document>);

// Large pastes, each a step of about two megabytes, until the next one would
// trip the bound.
void pasteNearTheBound(Document& document) {
    // Pasting stops once less than 5 MiB remains under the byte bound; k restarts from 0 on each
    // call, so notes of different calls can repeat.
    for (int k = 0; document.historyBytes() + (std::size_t{5} << 20) < Document::kMaxHistoryBytes;
         ++k) {
        std::vector<sheet::Line> lines(2000);
        for (sheet::Line& line : lines) {
            line.note = "paste " + std::to_string(k) + " ";
            line.note.resize(1024, 'x');
        }
        document.paste(0, std::move(lines));
    }
}

// The keystroke whose step trips the bound drops the oldest steps, not the
// beginning of what is being typed: one Undo takes back all of the typing.
TEST_F(DocumentTest, TheBoundTrippedInTheMiddleOfTypingKeepsOneTypingStep) {
    pasteNearTheBound(document);
    const sheet::Line before = model.line(1999);
    const int steps = document.history().count();
    document.type(1999, Column::Label, "a");
    // The 8 MiB text exceeds the remaining headroom. The step grown by it, and the one after with
    // "c", trip the bound, and the bound drops old pastes instead of splitting the typing.
    document.type(1999, Column::Label, std::string(std::size_t{8} << 20, 'b'));
    document.type(1999, Column::Label, std::string(std::size_t{8} << 20, 'b') + "c");
    EXPECT_LE(document.historyBytes(), Document::kMaxHistoryBytes);
    // At most as many steps as before the typing: the three keystrokes are one step, and at least
    // one paste was dropped to make room for it.
    EXPECT_LT(document.history().count(), steps + 1);
    EXPECT_EQ(document.history().undoText(), "Typing");
    document.undo();
    EXPECT_EQ(model.line(1999), before);
    EXPECT_EQ(document.history().undoText(), "Paste");
    document.redo();
    EXPECT_EQ(model.line(1999).note, std::string(std::size_t{8} << 20, 'b') + "c");
}

// What modifiedChanged() told, in order, while a row's steps ran.
struct CleanCase {
    const char* name;
    void (*run)(Document& document, const QString& file);
    // The values modifiedChanged delivered, in order; a change that keeps the same value is
    // expected to send nothing.
    std::vector<bool> told;
};

void PrintTo(const CleanCase& row, std::ostream* out) {
    *out << row.name;
}

class CleanStateTest : public DocumentTest, public testing::WithParamInterface<CleanCase> {};

TEST_P(CleanStateTest, IsToldOncePerChange) {
    std::vector<bool> told;
    // The connection is made before the row runs, so every change of the modified flag during the
    // row is recorded.
    QObject::connect(&document, &Document::modifiedChanged,
                     [&told](bool modified) { told.push_back(modified); });
    GetParam().run(document, qpath("sheet.csv"));
    EXPECT_EQ(told, GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(History, CleanStateTest,
                         testing::Values(CleanCase{"TypingThenTheBoundTripped",
                                                   [](Document& document, const QString&) {
                                                       document.type(0, Column::MM, "1");
                                                       pasteNearTheBound(document);
                                                       pasteNearTheBound(document);
                                                       document.paste(0,
                                                                      std::vector<sheet::Line>(1));
                                                   },
                                                   {true}},
                                         CleanCase{"TheCountBoundTrippedAfterASave",
                                                   [](Document& document, const QString& file) {
                                                       changeScales(document, 1, 3);
                                                       ASSERT_FALSE(document.saveTo(file));
                                                       changeScales(document, 4, 150);
                                                   },
                                                   {true, false, true}},
                                         CleanCase{"AnOpenOfAModifiedSheet",
                                                   [](Document& document, const QString& file) {
                                                       ASSERT_FALSE(document.saveTo(file));
                                                       document.type(0, Column::MM, "1");
                                                       ASSERT_FALSE(document.open(file));
                                                       document.undo();
                                                       document.redo();
                                                   },
                                                   {true, false, true, false}},
                                         CleanCase{"AnOpenOfACleanSheet",
                                                   [](Document& document, const QString& file) {
                                                       ASSERT_FALSE(document.saveTo(file));
                                                       ASSERT_FALSE(document.open(file));
                                                       document.undo();
                                                       document.redo();
                                                   },
                                                   {}},
                                         CleanCase{"TypedBackToTheSavedText",
                                                   [](Document& document, const QString& file) {
                                                       document.type(0, Column::MM, "1");
                                                       ASSERT_FALSE(document.saveTo(file));
                                                       document.type(0, Column::MM, "12");
                                                       document.type(0, Column::MM, "1");
                                                   },
                                                   {true, false, true, false}}),
                         [](const testing::TestParamInfo<CleanCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(DocumentTest, AFileInErrorChangesNothing) {
    document.type(0, Column::MM, "1");
    const int steps = document.history().count();
    spit(path("bad.csv"), "Millimetres,Source\n1,Metres\n");
    const std::optional<sheet::Fault> fault = document.open(qpath("bad.csv"));
    ASSERT_TRUE(fault);
    // The text gives the path, then the file line, then the message with the allowed source names.
    EXPECT_EQ(faultText(*fault).toStdString(),
              path("bad.csv") +
                  ":2: 'Source' is 'Metres'; expected one of Feet, Inches, Millimetres, Model "
                  "millimetres, Model inches");
    // On a failed open the line, the history and the empty file path are all left as they were.
    EXPECT_EQ(model.shown(0)[Column::MM], "1");
    EXPECT_EQ(document.history().count(), steps);
    EXPECT_TRUE(document.filePath().isEmpty());
}

TEST_F(DocumentTest, OpenedNumbersAreTypedAsTheLocaleTypesThem) {
    Document german(measure::NumberFormat{",", "."}, sheet::kMaxLines);
    // A plain file, with a comma between fields and dots in numbers, opened by a document whose
    // locale uses a decimal comma.
    spit(path("plain.csv"), "Feet,Inches,Millimetres,Source\n1.5,2.25,,Inches\n,,25.4,\n");
    ASSERT_FALSE(german.open(qpath("plain.csv")));
    EXPECT_EQ(german.model().shown(0)[Column::Feet], "1,5");
    EXPECT_EQ(german.model().shown(0)[Column::Inches], "2,25");
    EXPECT_EQ(german.model().shown(1)[Column::MM], "25,4");
    // 25.4 mm is shown as 1,000 in, in the user's notation, though the file wrote it with a dot.
    EXPECT_EQ(german.model().shown(1)[Column::Inches], "1,000");
    ASSERT_FALSE(german.saveTo(qpath("plain.csv")));
    // Saving keeps the file's plain notation, so 1.5 and 2.25 are written back with dots.
    EXPECT_NE(slurp(path("plain.csv")).find("1.5,2.25,"), std::string::npos);
}

// The notation travels with the sheet: a German sheet saved by the document
// is what writeSheet writes of the document's sheet, and reads back, through
// readSheet and through the document, to the same lines and the same bytes.
TEST_F(DocumentTest, AGermanSheetGivesTheSameBytesThroughWriteSheetAndTheDocument) {
    const measure::NumberFormat german{",", "."};
    Document typed(german, sheet::kMaxLines);
    typed.type(0, Column::MM, "25,4");
    // In this locale 1.016 is 1016 feet; the save below must write it in the plain notation as
    // 1016.
    typed.type(1, Column::Feet, "1.016");
    typed.type(1, Column::Inches, "2,5");
    typed.type(1, Column::Label, "Brücke; \"alt\"");
    typed.type(2, Column::NScaleI, "0,5");
    typed.setScale(87.1);
    ASSERT_FALSE(typed.saveTo(qpath("typed.csv")));
    const std::string saved = slurp(path("typed.csv"));
    // What was saved must equal writeSheet applied to the document's sheet in the document's
    // dialect.
    EXPECT_EQ(sheet::writeSheet(typed.model().sheet(), typed.dialect()), saved);
    EXPECT_NE(saved.find("1016,2.5,"), std::string::npos) << saved;

    const sheet::ReadResult read = sheet::readSheet(saved, "typed.csv", 160, german);
    ASSERT_TRUE(read.sheet);
    // Reading the saved bytes and writing them again in the dialect that was read reproduces the
    // same bytes.
    EXPECT_EQ(sheet::writeSheet(*read.sheet, read.dialect), saved);
    Document opened(german, sheet::kMaxLines);
    ASSERT_FALSE(opened.open(qpath("typed.csv")));
    // A document holds at least its default lines, more than the file's, so only the first count
    // lines are compared with the lines read.
    const auto firstLines = [](const Document& of, std::size_t count) {
        const std::vector<sheet::Line>& lines = of.model().sheet().lines;
        return std::vector<sheet::Line>(lines.begin(),
                                        lines.begin() + static_cast<std::ptrdiff_t>(count));
    };
    EXPECT_EQ(firstLines(opened, read.sheet->lines.size()), read.sheet->lines);
    EXPECT_EQ(opened.model().shown(1)[Column::Feet], "1016");
    ASSERT_FALSE(opened.saveTo(qpath("opened.csv")));
    EXPECT_EQ(slurp(path("opened.csv")), saved);

    // A spreadsheet's semicolons and decimal commas stay the file's.
    spit(path("calc.csv"), "Millimeter;Maßstab\n25,4;1:87,1\n1250;\n");
    Document calc(german, sheet::kMaxLines);
    ASSERT_FALSE(calc.open(qpath("calc.csv")));
    EXPECT_EQ(calc.model().shown(0)[Column::MM], "25,4");
    ASSERT_FALSE(calc.saveTo(qpath("calc.csv")));
    EXPECT_EQ(sheet::writeSheet(calc.model().sheet(), calc.dialect(), calc.headings()),
              slurp(path("calc.csv")));
    // And so do its words for the columns it has and the sources; the
    // columns it lacks take its language's.
    EXPECT_EQ(slurp(path("calc.csv")),
              "Fuß;Zoll;Millimeter;Modellmillimeter;Modellzoll;Bezeichnung;Quelle;Maßstab\n"
              "0,000;1,000;25,4;0,292;0,011;;Millimeter;1:87,1\n"
              "4,000;1,213;1250;14,351;0,565;;Millimeter;1:87,1\n");
    const sheet::ReadResult again =
        sheet::readSheet(slurp(path("calc.csv")), "calc.csv", 160, german);
    ASSERT_TRUE(again.sheet);
    EXPECT_EQ(again.sheet->lines, firstLines(calc, again.sheet->lines.size()));
}

}  // namespace

// ---------------------------------------------------------------- a fault's words

namespace {

// Without a translation, the window's and --convert's words for a fault are
// the library's English, character for character, whatever its args hold.
TEST(FaultText, IsTheEnglishMessageWithoutATranslation) {
    using Kind = sheet::Fault::Kind;
    // The args include %1 and %2, which look like placeholders, so any substitution that expanded
    // them again would change the text.
    const std::vector<std::string> args{"'50%2 off'", "%1", "Feet"};
    // Every kind from EmptyFile through SystemError is tried, each with a zero and a nonzero line
    // number.
    for (int kind = static_cast<int>(Kind::EmptyFile); kind <= static_cast<int>(Kind::SystemError);
         ++kind) {
        for (const std::size_t line : {std::size_t{0}, std::size_t{14}}) {
            const sheet::Fault fault{static_cast<Kind>(kind), "layout.csv", line, args};
            EXPECT_EQ(faultText(fault).toStdString(), sheet::englishMessage(fault))
                << "kind " << kind;
        }
    }
    // A reason the window words itself is the system's own English, and
    // one it does not know is the system's text.
    const int codes[] = {0,      ENOSPC, EACCES, EPERM, EROFS,        ENOENT, EISDIR, ENOTDIR,
                         EDQUOT, EFBIG,  EIO,    ELOOP, ENAMETOOLONG, EEXIST, EXDEV,  EBUSY};
    // The reasons are words for kinds of file that are not regular files, plus the library's text
    // for each error code, including 0.
    std::vector<std::string> reasons{"folder", "FIFO", "device", "socket", "other"};
    for (const int code : codes) reasons.push_back(sheet::systemReason(code));
    // These kinds carry a reason in their args, so each is checked with every reason above.
    for (const Kind kind : {Kind::CannotBeOpened, Kind::CannotBeWritten, Kind::SpoolNotMade,
                            Kind::SpoolNotKept, Kind::NotARegularFile, Kind::SystemError}) {
        for (const std::string& reason : reasons) {
            const sheet::Fault fault{kind, "layout.csv", 0, {reason}};
            EXPECT_EQ(faultText(fault).toStdString(), sheet::englishMessage(fault))
                << "reason " << reason;
        }
    }
}

}  // namespace
