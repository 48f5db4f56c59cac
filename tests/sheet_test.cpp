#include "sheet/sheet.h"
#include "sheet/convert.h"
#include "sheet/csv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Column = MeasureColumn;
using sheet::Line;
using sheet::Sheet;

constexpr std::string_view kHeader =
    "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n";
constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();

// Table rows print as their names in test listings.
template <class Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

Sheet readOk(std::string_view bytes, double defaultRatio = 160) {
    sheet::ReadResult result = sheet::readSheet(bytes, "layout.csv", defaultRatio);
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.sheet.has_value());
    return result.sheet.value_or(Sheet{});
}

std::string readError(std::string_view bytes, std::size_t maxLines = sheet::kMaxLines) {
    const sheet::ReadResult result = sheet::readSheet(bytes, "layout.csv", 160, maxLines);
    EXPECT_FALSE(result.sheet.has_value()) << "a file in error gives no sheet";
    return result.error;
}

// A line as the window would hold it after these six texts were shown in its
// boxes and `source` typed: the converted texts are dropped.
Line line(const std::array<std::string, 6>& text, std::optional<Column> source = std::nullopt) {
    std::array<std::string_view, kColumnCount> views;
    for (std::size_t column = 0; column < kColumnCount; ++column) views[column] = text[column];
    return sheet::lineOf(views, source);
}

// What a line shows: its six texts and its source.
struct ShownRow {
    std::array<std::string, 6> text;
    std::optional<Column> source;
    const std::string& operator[](Column column) const { return text[indexOf(column)]; }
    bool operator==(const ShownRow&) const = default;
};

void PrintTo(const ShownRow& row, std::ostream* out) {
    *out << "{";
    for (const std::string& text : row.text) *out << '"' << text << "\" ";
    *out << "source " << (row.source ? static_cast<int>(*row.source) : -1) << "}";
}

ShownRow shownRow(std::array<std::string, 6> text, std::optional<Column> source = std::nullopt) {
    return {std::move(text), source};
}

// Line `index` of the sheet as it shows at the sheet's scale.
ShownRow shownOf(const Sheet& read, std::size_t index) {
    const Line& line = read.lines.at(index);
    return {sheet::showLine(line, read.ratio).text, line.source};
}

std::vector<ShownRow> shownLines(const Sheet& read) {
    std::vector<ShownRow> rows;
    for (std::size_t index = 0; index < read.lines.size(); ++index)
        rows.push_back(shownOf(read, index));
    return rows;
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---------------------------------------------------------------- errors

struct ErrorCase {
    const char* name;
    std::string bytes;
    std::string error;
};

class ReadErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ReadErrorTest, NamesTheFileTheLineAndTheFault) {
    EXPECT_EQ(readError(GetParam().bytes), GetParam().error);
}

constexpr const char* kEmpty =
    "layout.csv:1: the file is empty; its first row must name the columns (Feet, Inches, "
    "Millimetres, Model millimetres, Model inches, Information, Source, Scale)";

INSTANTIATE_TEST_SUITE_P(
    Table, ReadErrorTest,
    testing::Values(
        ErrorCase{"empty_file", "", kEmpty},
        ErrorCase{"only_a_byte_order_mark", "\xEF\xBB\xBF", kEmpty},
        ErrorCase{"unknown_column", "Feet,Meters\n1,2\n",
                  "layout.csv:1: unknown column 'Meters'; expected Feet, Inches, Millimetres, "
                  "Model millimetres, Model inches, Information, Source, Scale"},
        ErrorCase{"column_without_a_name", "Feet,,Inches\n",
                  "layout.csv:1: column 2 has no name; expected Feet, Inches, Millimetres, "
                  "Model millimetres, Model inches, Information, Source, Scale"},
        ErrorCase{"duplicate_column_in_another_case", "Feet,Inches,FEET\n",
                  "layout.csv:1: column 'Feet' appears twice (columns 1 and 3)"},
        ErrorCase{"lone_latin1_byte", "Information\nfine\nCaf\xE9\n",
                  "layout.csv:3: not UTF-8 (byte 0xE9 followed by 0x0A); save the file as UTF-8"},
        ErrorCase{"invalid_byte_at_the_end", "Information\n\xC3",
                  "layout.csv:2: not UTF-8 (byte 0xC3 at the end); save the file as UTF-8"},
        ErrorCase{"overlong_slash", "Information\n\xC0\xAF\n",
                  "layout.csv:2: not UTF-8 (byte 0xC0); save the file as UTF-8"},
        ErrorCase{"surrogate", "Information\nx\xED\xA0\x80y\n",
                  "layout.csv:2: not UTF-8 (byte 0xED followed by 0xA0); save the file as UTF-8"},
        ErrorCase{"above_the_last_code_point", "Information\n\xF4\x90\x80\x80\n",
                  "layout.csv:2: not UTF-8 (byte 0xF4 followed by 0x90); save the file as UTF-8"},
        ErrorCase{"invalid_byte_in_the_header", "Feet,\xFF\n",
                  "layout.csv:1: not UTF-8 (byte 0xFF); save the file as UTF-8"},
        ErrorCase{"invalid_byte_on_the_third_line_of_a_quoted_field",
                  "Information\n\"one\ntwo\nthr\x80\"\n",
                  "layout.csv:4: not UTF-8 (byte 0x80); save the file as UTF-8"},
        ErrorCase{"unclosed_quote", "Information\nfine\n\"starts here\nand goes on\n",
                  "layout.csv:3: a quoted field starts here and is never closed"},
        ErrorCase{"unclosed_quote_after_a_doubled_one", "Information\n\"say \"\"hi\"\"\n",
                  "layout.csv:2: a quoted field starts here and is never closed"},
        ErrorCase{"more_cells_than_the_header", "Feet,Inches\n1,2\n1,2,3\n",
                  "layout.csv:3: 3 cells, but the header names 2 columns"},
        ErrorCase{"row_line_counts_breaks_inside_quotes",
                  "Information,Feet\n\"a\nb\",1\n\"c\r\nd\",1,2\n",
                  "layout.csv:4: 3 cells, but the header names 2 columns"},
        ErrorCase{"row_line_with_crlf", "Feet\r\n1\r\n1,2\r\n",
                  "layout.csv:3: 2 cells, but the header names 1 columns"},
        ErrorCase{"unknown_source", "Millimetres,Source\n25.4,Meters\n",
                  "layout.csv:2: 'Source' is 'Meters'; expected one of Feet, Inches, "
                  "Millimetres, Model millimetres, Model inches"},
        ErrorCase{"information_is_no_source", "Information,Source\nnote,Information\n",
                  "layout.csv:2: 'Source' is 'Information'; expected one of Feet, Inches, "
                  "Millimetres, Model millimetres, Model inches"},
        ErrorCase{"two_scales", "Millimetres,Scale\n1,1:160\n2,\n3,1:87.1\n",
                  "layout.csv:4: 'Scale' is 1:87.1 here but 1:160 on line 2; a sheet has one "
                  "scale"},
        ErrorCase{"ratio_below_one", "Scale\n1:0.5\n",
                  "layout.csv:2: 'Scale' is '1:0.5'; expected 1:R with R a number from 1 to "
                  "100000, such as 1:160"},
        ErrorCase{"ratio_above_100000", "Scale\n1:100001\n",
                  "layout.csv:2: 'Scale' is '1:100001'; expected 1:R with R a number from 1 "
                  "to 100000, such as 1:160"},
        ErrorCase{"scale_by_name", "Scale\nHO\n",
                  "layout.csv:2: 'Scale' is 'HO'; expected 1:R with R a number from 1 to "
                  "100000, such as 1:160"},
        ErrorCase{"ratio_with_a_decimal_comma", "Scale\n\"1:87,1\"\n",
                  "layout.csv:2: 'Scale' is '1:87,1'; expected 1:R with R a number from 1 to "
                  "100000, such as 1:160"},
        // A length is a number or an error, never a silent 0.
        ErrorCase{"group_separator", "Millimetres\n\"1,000\"\n",
                  "layout.csv:2: Millimetres is '1,000', not a number"},
        ErrorCase{"decimal_comma", "Millimetres\n\"25,4\"\n",
                  "layout.csv:2: Millimetres is '25,4', not a number"},
        ErrorCase{"fraction", "Feet,Inches\n1,3/4\n",
                  "layout.csv:2: Inches is '3/4', not a number"},
        ErrorCase{"underscore_in_digits", "Millimetres\n1_000\n",
                  "layout.csv:2: Millimetres is '1_000', not a number"},
        ErrorCase{"nan", "Model inches\nnan\n",
                  "layout.csv:2: Model inches is 'nan', not a number"},
        ErrorCase{"inf", "Model inches\ninf\n",
                  "layout.csv:2: Model inches is 'inf', not a number"},
        ErrorCase{"unit_after_the_number", "Feet\n12 ft\n",
                  "layout.csv:2: Feet is '12 ft', not a number"},
        ErrorCase{"lone_sign", "Feet,Source\n-,Feet\n", "layout.csv:2: Feet is '-', not a number"},
        ErrorCase{"unreadable_partner", "Feet,Inches,Source\n3,abc,Feet\n",
                  "layout.csv:2: Inches is 'abc', not a number"},
        ErrorCase{"named_source_empty", "Feet,Millimetres,Source\n3,,Millimetres\n",
                  "layout.csv:2: 'Source' is 'Millimetres', but Millimetres is empty"},
        ErrorCase{"named_feet_with_both_empty", "Feet,Inches,Source\n ,,inches\n",
                  "layout.csv:2: 'Source' is 'Inches', but Feet and Inches are empty"},
        ErrorCase{"beyond_a_double", "Feet\n1e309\n",
                  "layout.csv:2: Feet is '1e309', too large to convert"},
        ErrorCase{"converts_beyond_a_double", "Feet\n1e306\n",
                  "layout.csv:2: Feet is '1e306', too large to convert"},
        ErrorCase{"beyond_a_double_only_at_the_files_scale",
                  "Model millimetres,Scale\n1e304,\n1e304,1:100000\n",
                  "layout.csv:2: Model millimetres is '1e304', too large to convert"},
        ErrorCase{"partner_beyond_a_double", "Feet,Inches,Source\n1,-1e309,Feet\n",
                  "layout.csv:2: Inches is '-1e309', too large to convert"},
        // What a message quotes can neither take over a terminal nor fill a
        // window.
        ErrorCase{"control_characters_escaped", "Millimetres\n\"\x1b]0;owned\x07\x7f\"\n",
                  "layout.csv:2: Millimetres is '\\x1b]0;owned\\x07\\x7f', not a number"},
        ErrorCase{"c1_control_escaped",
                  "Source\n\xC2\x9B"
                  "31m\n",
                  "layout.csv:2: 'Source' is '\\u009b31m'; expected one of Feet, Inches, "
                  "Millimetres, Model millimetres, Model inches"},
        ErrorCase{"nul_escaped", std::string("Feet,Sca\0le\n", 12),
                  "layout.csv:1: unknown column 'Sca\\x00le'; expected Feet, Inches, Millimetres, "
                  "Model millimetres, Model inches, Information, Source, Scale"},
        ErrorCase{"long_cell_cut_after_60_characters",
                  "Millimetres\n" + std::string(10 << 20, '7') + "x\n",
                  "layout.csv:2: Millimetres is '777777777777777777777777777777777777777777777777"
                  "777777777777…', not a number"},
        ErrorCase{"cut_after_60_characters_not_bytes",
                  "Scale\n" + std::string(59, 'a') + "\xC3\xA9\xC3\xA9\n",
                  "layout.csv:2: 'Scale' is '" + std::string(59, 'a') +
                      "\xC3\xA9…'; expected "
                      "1:R with R a number from 1 to 100000, such as 1:160"}));

// ---------------------------------------------------------------- the line bound

class LineBoundTest : public testing::Test {
protected:
    static std::string fileOf(std::size_t lines) {
        std::string bytes = "Millimetres\n";
        for (std::size_t i = 0; i < lines; ++i) bytes += "25.4\n";
        return bytes;
    }
};

TEST_F(LineBoundTest, TheWindowsSheetHolds32767Lines) {
    const Sheet read = readOk(fileOf(sheet::kMaxLines));
    EXPECT_EQ(read.lines.size(), 32767U);
}

TEST_F(LineBoundTest, OneLineMoreIsAnErrorAtThatLine) {
    EXPECT_EQ(readError(fileOf(sheet::kMaxLines + 1)),
              "layout.csv:32769: more than 32767 lines; a sheet holds at most 32767");
}

TEST_F(LineBoundTest, ABatchReaderMayLiftTheBound) {
    const sheet::ReadResult result =
        sheet::readSheet(fileOf(sheet::kMaxLines + 1), "layout.csv", 160, kNoBound);
    ASSERT_TRUE(result.sheet.has_value()) << result.error;
    EXPECT_EQ(result.sheet->lines.size(), 32768U);
}

// ---------------------------------------------------------------- reading

TEST(ReadSheet, QuotedFieldsKeepCommasQuotesAndLineBreaks) {
    const Sheet read = readOk(
        "Information,Millimetres\n"
        "\"Platform, long\",1\n"
        "\"the \"\"Up\"\" line\",2\n"
        "\"two\nlines\",3\n"
        "\"crlf\r\nkept\",4\n"
        "\"\",5\n"
        "plain \"quote\" inside,6\n");
    ASSERT_EQ(read.lines.size(), 6U);
    EXPECT_EQ(shownOf(read, 0)[Column::Label], "Platform, long");
    EXPECT_EQ(shownOf(read, 1)[Column::Label], "the \"Up\" line");
    EXPECT_EQ(shownOf(read, 2)[Column::Label], "two\nlines");
    EXPECT_EQ(shownOf(read, 3)[Column::Label], "crlf\r\nkept");
    EXPECT_EQ(shownOf(read, 4)[Column::Label], "");
    EXPECT_EQ(shownOf(read, 5)[Column::Label], "plain \"quote\" inside");
    for (std::size_t i = 0; i < read.lines.size(); ++i)
        EXPECT_EQ(shownOf(read, i)[Column::MM], std::to_string(i + 1)) << "line " << i;
}

TEST(ReadSheet, ByteOrderMarkAndCrlfReadAsThePlainFile) {
    const std::string plain = "Feet,Inches,Information,Scale\n1,8,\"a\nb\",1:87.1\n\n,,tail,\n";
    std::string windows = "\xEF\xBB\xBF";
    for (const char c : plain) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const Sheet fromPlain = readOk(plain);
    Sheet fromWindows = readOk(windows);
    ASSERT_EQ(fromWindows.lines.size(), 3U);
    // The line break inside quotes is kept as it stands.
    EXPECT_EQ(fromWindows.lines[0].note, "a\r\nb");
    fromWindows.lines[0].note = "a\nb";
    EXPECT_EQ(fromWindows, fromPlain);
    EXPECT_EQ(fromPlain.ratio, 87.1);
}

TEST(ReadSheet, ColumnsInAnyOrderAndAnyCase) {
    const Sheet read = readOk(
        "scale,INFORMATION, model Inches ,source,MilliMetres\n"
        "1:87.1,note,9,millimetres,304.8\n");
    EXPECT_EQ(read.ratio, 87.1);
    ASSERT_EQ(read.lines.size(), 1U);
    EXPECT_EQ(shownOf(read, 0),
              shownRow({"1.000", "0.000", "304.8", "3.499", "0.138", "note"}, Column::MM));
}

TEST(ReadSheet, ASpreadsheetListOfMillimetresConverts) {
    const Sheet read = readOk("Millimetres\n25.4\n304.8\n\n1000\n", 160);
    EXPECT_EQ(read.ratio, 160);
    const std::vector<ShownRow> expected = {
        shownRow({"0.000", "1.000", "25.4", "0.159", "0.006", ""}, Column::MM),
        shownRow({"1.000", "0.000", "304.8", "1.905", "0.075", ""}, Column::MM),
        shownRow({"", "", "", "", "", ""}),
        shownRow({"3.000", "3.370", "1000", "6.250", "0.246", ""}, Column::MM),
    };
    EXPECT_EQ(shownLines(read), expected);
}

TEST(ReadSheet, TheDefaultRatioServesWhenNoRowGivesAScale) {
    EXPECT_EQ(shownOf(readOk("Millimetres,Scale\n304.8,\n", 87.1), 0)[Column::NScaleM], "3.499");
    EXPECT_EQ(shownOf(readOk("Millimetres,Scale\n304.8,\n,1:160\n", 87.1), 0)[Column::NScaleM],
              "1.905")
        << "a scale on a later row holds for the rows before it";
}

struct SourceCase {
    const char* name;
    const char* row;  // under kHeader
    ShownRow expected;
};

class SourceTest : public testing::TestWithParam<SourceCase> {};

TEST_P(SourceTest, ConvertsFromTheSourceAndRewritesTheRest) {
    const Sheet read = readOk(std::string(kHeader) + GetParam().row + "\n");
    ASSERT_EQ(read.lines.size(), 1U);
    EXPECT_EQ(shownOf(read, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SourceTest,
    testing::Values(
        SourceCase{"millimetres", ",,304.8,,,,Millimetres,1:160",
                   shownRow({"1.000", "0.000", "304.8", "1.905", "0.075", ""}, Column::MM)},
        SourceCase{"model_millimetres_carry_a_whole_foot", ",,,1.905,,,Model millimetres,",
                   shownRow({"1.000", "0.000", "304.800", "1.905", "0.075", ""}, Column::NScaleM)},
        SourceCase{"model_inches", ",,,,0.075,,model inches,",
                   shownRow({"1.000", "0.000", "304.800", "1.905", "0.075", ""}, Column::NScaleI)},
        SourceCase{"model_inches_at_1_87_1", ",,,,1,,Model inches,1:87.1",
                   shownRow({"7.000", "3.100", "2212.340", "25.400", "1", ""}, Column::NScaleI)},
        SourceCase{"feet_with_inches", "1,8,,,,,Feet,",
                   shownRow({"1", "8", "508.000", "3.175", "0.125", ""}, Column::Feet)},
        SourceCase{"inches_with_feet_kept_as_typed", " 1,8.0,,,,,Inches,",
                   shownRow({" 1", "8.0", "508.000", "3.175", "0.125", ""}, Column::Inches)},
        SourceCase{"feet_alone", "2,,,,,,Feet,",
                   shownRow({"2", "", "609.600", "3.810", "0.150", ""}, Column::Feet)},
        SourceCase{"feet_with_inches_at_1_20_3", "1,8,,,,,Feet,1:20.3",
                   shownRow({"1", "8", "508.000", "25.025", "0.985", ""}, Column::Feet)},
        SourceCase{"results_in_the_file_are_replaced", "1,0,999,9,9,,Feet,",
                   shownRow({"1", "0", "304.800", "1.905", "0.075", ""}, Column::Feet)},
        SourceCase{"wrong_millimetres_beside_feet_without_source", "1,,999,,,,,",
                   shownRow({"1", "", "304.800", "1.905", "0.075", ""}, Column::Feet)},
        SourceCase{"first_filled_from_the_left_is_inches", ",8,999,5,5,,,",
                   shownRow({"", "8", "203.200", "1.270", "0.050", ""}, Column::Inches)},
        SourceCase{"first_filled_from_the_left_is_millimetres", ",,203.2,,7,,,",
                   shownRow({"0.000", "8.000", "203.2", "1.270", "0.050", ""}, Column::MM)},
        SourceCase{"blanks_do_not_fill_a_box", " ,\t,,,0.075,,,",
                   shownRow({"1.000", "0.000", "304.800", "1.905", "0.075", ""}, Column::NScaleI)},
        SourceCase{"named_source_wins_over_the_left", "5,5,304.8,,,,Millimetres,",
                   shownRow({"1.000", "0.000", "304.8", "1.905", "0.075", ""}, Column::MM)},
        SourceCase{"no_numeric_box_filled_keeps_the_note", " ,,,,,Station,,",
                   shownRow({"", "", "", "", "", "Station"})},
        SourceCase{"an_emptied_source_beside_a_filled_partner", ",8,,,,,Feet,",
                   shownRow({"", "8", "203.200", "1.270", "0.050", ""}, Column::Feet)},
        SourceCase{
            "sign_exponent_and_blanks", ",,\" -2.54E+1\t\",,,,,",
            shownRow({"0.000", "-1.000", " -2.54E+1\t", "-.159", "-.006", ""}, Column::MM)}));

// Whether a length converts within the range of a double depends on the
// scale: the same model length reads at one and is an error at another.
TEST(ReadSheet, ALargeModelLengthReadsWhereItConvertsWithinRange) {
    const Sheet read = readOk("Model millimetres,Scale\n1e304,1:160\n");
    ASSERT_EQ(read.lines.size(), 1U);
    EXPECT_EQ(read.lines[0].typed, "1e304");
    EXPECT_EQ(readError("Model millimetres,Scale\n1e304,1:100000\n"),
              "layout.csv:2: Model millimetres is '1e304', too large to convert");
}

TEST(ReadSheet, AFileInErrorGivesNoSheetEvenWhenTheFaultIsLate) {
    std::string bytes(kHeader);
    for (int i = 0; i < 1000; ++i) bytes += ",,25.4,,,,,1:160\n";
    bytes += ",,25.4,,,,,1:87.1\n";
    EXPECT_EQ(readError(bytes),
              "layout.csv:1002: 'Scale' is 1:87.1 here but 1:160 on line 2; a sheet has one "
              "scale");
}

// ---------------------------------------------------------------- files and blocks

class SheetFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-sheet-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path(const char* name) const { return dir_ / name; }
    // The names in the directory, so that a test sees stray temporaries.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

// The file reader fills its buffer in blocks of 1 MiB; whatever stands on the
// seam (a UTF-8 sequence, a doubled quote, a CRLF, a byte-order mark's
// neighbours) reads as it does from memory.
TEST_F(SheetFileTest, ReadsAcrossTheSeamsOfItsBlocksAsFromMemory) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    const std::string tail = "\"caf\xC3\xA9 \"\"\xE2\x82\xAC\"\"\r\n\",12\r\n,\r\n";
    for (std::size_t shift = 0; shift < 24; ++shift) {
        std::string bytes = "\xEF\xBB\xBFInformation,Millimetres\r\n\"";
        bytes.append(kBlock - bytes.size() - shift, 'x');
        bytes += "\",1\r\n";
        bytes += tail;
        const auto file = path("seam.csv");
        spit(file, bytes);
        const sheet::ReadResult fromFile = sheet::readSheetFile(file.string(), 160);
        const sheet::ReadResult fromMemory = sheet::readSheet(bytes, file.string(), 160);
        ASSERT_TRUE(fromFile.sheet.has_value()) << fromFile.error;
        EXPECT_EQ(fromFile.sheet, fromMemory.sheet) << "shift " << shift;
        EXPECT_EQ(fromFile.sheet->lines[1].note, "caf\xC3\xA9 \"\xE2\x82\xAC\"\r\n")
            << "shift " << shift;
    }
}

TEST_F(SheetFileTest, AMissingFileSaysSo) {
    const std::string missing = path("missing.csv").string();
    const sheet::ReadResult result = sheet::readSheetFile(missing, 160);
    EXPECT_FALSE(result.sheet.has_value());
    EXPECT_EQ(result.error, missing + ": cannot be opened (No such file or directory)");
}

TEST_F(SheetFileTest, SavingReplacesTheFileAndLeavesNoTemporary) {
    const auto file = path("layout.csv");
    spit(file, "old");
    Sheet saved{{line({"", "", "25.4", "", "", "x"}, Column::MM)}, 160};
    EXPECT_EQ(sheet::saveSheetFile(file.string(), saved), "");
    EXPECT_EQ(slurp(file), sheet::writeSheet(saved));
    EXPECT_EQ(entries(), std::vector<std::string>{"layout.csv"});
}

TEST_F(SheetFileTest, SavingIntoAMissingDirectoryFailsAndCreatesNothing) {
    const std::string file = (dir_ / "no" / "layout.csv").string();
    EXPECT_EQ(sheet::saveSheetFile(file, Sheet{}), "No such file or directory");
    EXPECT_TRUE(entries().empty());
}

// ---------------------------------------------------------------- writing

TEST(WriteSheet, WritesEightColumnsTheScaleOnEveryRowAndNoTrailingBlankLines) {
    Sheet written{{
                      line({"", "", "", "", "", ""}),
                      line({"1", "8", "", "", "", "Bridge, \"long\""}, Column::Feet),
                      line({"", "", "", "", "", ""}),
                      line({"", "", "", "", "", "two\nlines"}),
                      line({"", "", "", "", "", ""}),
                      line({"", "", "", "", "", ""}),
                  },
                  87.1};
    EXPECT_EQ(sheet::writeSheet(written),
              "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n"
              ",,,,,,,1:87.1\n"
              "1,8,508.000,5.832,0.230,\"Bridge, \"\"long\"\"\",Feet,1:87.1\n"
              ",,,,,,,1:87.1\n"
              ",,,,,\"two\nlines\",,1:87.1\n");
}

TEST(WriteSheet, AnEmptySheetIsItsHeader) {
    EXPECT_EQ(sheet::writeSheet(Sheet{{line({}), line({})}, 160}), kHeader);
}

TEST(WriteSheet, ResultsAreWrittenFromTheSourceNotAsTheLineHoldsThem) {
    Sheet stale{{line({"9", "9", "25.4", "9", "9", ""}, Column::MM)}, 160};
    EXPECT_EQ(sheet::writeSheet(stale),
              std::string(kHeader) + "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n");
}

TEST(WriteSheet, TypedTextsAreWrittenInThePlainNotation) {
    const measure::NumberFormat german{",", "."};
    Sheet typed{{line({"1.000", "2,5", "", "", "", ""}, Column::Inches),
                 line({"", "", "25,4", "", "", ""}, Column::MM),
                 line({"", "", "", "", "0.5", ""}, Column::NScaleI)},
                160};
    EXPECT_EQ(sheet::writeSheet(typed, german),
              std::string(kHeader) + "1000,2.5,304863.500,1905.397,75.016,,Inches,1:160\n" +
                  "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n" +
                  "0.000,0.000,0.000,0.000,0,,Model inches,1:160\n");
}

// write(read(write(sheet))) gives the same bytes as write(sheet), here for a
// sheet with every kind of line, typed under a decimal comma.
TEST(WriteSheet, RoundTripGivesTheSameBytes) {
    const measure::NumberFormat french{",", "\u202F"};
    const Sheet typed{{
                          line({"", "", "25,4", "", "", "platform, \"up\""}, Column::MM),
                          line({"1", "8,5", "", "", "", ""}, Column::Feet),
                          line({"3", "", "", "", "", ""}, Column::Inches),
                          line({}),
                          line({"", "", "", "1\u202F905", "", "two\r\nlines"}, Column::NScaleM),
                          line({"", "", "", "", "-0,5", ""}, Column::NScaleI),
                          line({"", "", "", "", "", "note only"}),
                          line({"", "", "", "", "", ""}, Column::MM),
                          line({}),
                      },
                      20.3};
    ASSERT_EQ(sheet::unwritableLine(typed, french), "");
    const std::string first = sheet::writeSheet(typed, french);
    const sheet::ReadResult read = sheet::readSheet(first, "layout.csv", 160);
    ASSERT_TRUE(read.sheet.has_value()) << read.error;
    EXPECT_EQ(read.sheet->ratio, 20.3);
    EXPECT_EQ(read.sheet->lines.size(), 7U)
        << "the emptied line and the blank one after the note are not written";
    EXPECT_EQ(sheet::writeSheet(*read.sheet), first);
    // And the sheet read is the sheet written, texts for texts.
    EXPECT_EQ(sheet::readSheet(sheet::writeSheet(*read.sheet), "layout.csv", 160).sheet,
              read.sheet);
}

// A line the window holds that no reader would take back is named rather
// than written: its typed text read in the user's notation is no number, or
// converts beyond a double at the sheet's scale.
struct UnwritableCase {
    const char* name;
    Line line;
    double ratio;
    const char* why;  // empty when the line is written
};

class UnwritableLineTest : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableLineTest, NamesTheLineAndWhatIsWrong) {
    const measure::NumberFormat german{",", "."};
    const Sheet typed{{line({"", "", "", "", "", "first"}), GetParam().line}, GetParam().ratio};
    EXPECT_EQ(sheet::unwritableLine(typed, german), GetParam().why);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnwritableLineTest,
    testing::Values(UnwritableCase{"a_number_in_the_users_notation",
                                   line({"", "", "1.000,5", "", "", ""}, Column::MM), 160, ""},
                    UnwritableCase{"a_fraction", line({"3/4", "", "", "", "", ""}, Column::Feet),
                                   160, "line 2: Feet is '3/4', not a number"},
                    UnwritableCase{"a_period_where_the_user_writes_a_comma",
                                   line({"", "", "25.4", "", "", ""}, Column::MM), 160,
                                   "line 2: Millimetres is '25.4', not a number"},
                    UnwritableCase{"an_unreadable_partner",
                                   line({"3", "1/2", "", "", "", ""}, Column::Feet), 160,
                                   "line 2: Inches is '1/2', not a number"},
                    UnwritableCase{"an_emptied_source_is_written_without_a_length",
                                   line({"", "", "", "", "", ""}, Column::MM), 160, ""},
                    UnwritableCase{"an_emptied_feet_beside_inches",
                                   line({"", "6", "", "", "", ""}, Column::Feet), 160, ""},
                    UnwritableCase{"infinite_as_typed",
                                   line({"", "", "", "", "1e400", ""}, Column::NScaleI), 160,
                                   "line 2: Model inches is '1e400', too large to convert"},
                    UnwritableCase{"within_range_at_this_scale",
                                   line({"", "", "", "1e304", "", ""}, Column::NScaleM), 160, ""},
                    UnwritableCase{"beyond_a_double_at_this_scale",
                                   line({"", "", "", "1e304", "", ""}, Column::NScaleM), 100000,
                                   "line 2: Model millimetres is '1e304', too large to convert"}));

TEST(WriteSheet, AnEmptiedSourceIsALineWithoutALength) {
    const Sheet typed{{line({"", "", "", "", "", "kept note"}, Column::MM),
                       line({"", "", "", "", "", ""}, Column::NScaleI)},
                      160};
    const std::string written = sheet::writeSheet(typed);
    EXPECT_EQ(written, std::string(kHeader) + ",,,,,kept note,,1:160\n");
    const Sheet read = readOk(written);
    ASSERT_EQ(read.lines.size(), 1U);
    EXPECT_EQ(read.lines[0].source, std::nullopt);
    EXPECT_EQ(read.lines[0].note, "kept note");
}

TEST_F(SheetFileTest, ALineThatIsNotANumberIsNotSaved) {
    const auto file = path("layout.csv");
    spit(file, "old");
    const Sheet typed{{line({"12 ft", "", "", "", "", ""}, Column::Feet)}, 160};
    EXPECT_EQ(sheet::saveSheetFile(file.string(), typed), "line 1: Feet is '12 ft', not a number");
    EXPECT_EQ(slurp(file), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"layout.csv"});
}

// ---------------------------------------------------------------- numbers and scales

struct PortableCase {
    const char* name;
    const char* typed;
    measure::NumberFormat format;
    const char* written;
};

class PortableNumberTest : public testing::TestWithParam<PortableCase> {};

TEST_P(PortableNumberTest, KeepsTheTextOrWritesTheSameDoubleInPlainNotation) {
    EXPECT_EQ(sheet::portableNumber(GetParam().typed, GetParam().format), GetParam().written);
}

const measure::NumberFormat kPlain{};
const measure::NumberFormat kEnglish{".", ","};
const measure::NumberFormat kGerman{",", "."};
const measure::NumberFormat kFrench{",", "\u202F"};

INSTANTIATE_TEST_SUITE_P(
    Table, PortableNumberTest,
    testing::Values(PortableCase{"plain_stays", "25.4", kPlain, "25.4"},
                    PortableCase{"plain_with_blanks_stays", " 25.40 ", kEnglish, " 25.40 "},
                    PortableCase{"integer_stays", "1016", kGerman, "1016"},
                    PortableCase{"exponent_stays", "1e3", kFrench, "1e3"},
                    PortableCase{"decimal_comma", "25,4", kGerman, "25.4"},
                    PortableCase{"german_groups", "1.016", kGerman, "1016"},
                    PortableCase{"english_groups", "1,016.5", kEnglish, "1016.5"},
                    PortableCase{"french_groups_and_comma", "1\u202F016,5", kFrench, "1016.5"},
                    PortableCase{"french_group_typed_as_a_space", "1 016", kFrench, "1016"},
                    PortableCase{"shortest_text_of_the_double", "0,1", kGerman, "0.1"},
                    PortableCase{"negative_zero_keeps_its_sign", "-0,0", kGerman, "-0"},
                    PortableCase{"unreadable_stays", "12 ft", kGerman, "12 ft"},
                    PortableCase{"empty_stays", "", kGerman, ""},
                    PortableCase{"period_unreadable_in_german_reads_zero", "1.5", kGerman, "0"},
                    PortableCase{"infinity_reading_alike_stays", "1.000e400", kGerman, "1.000e400"},
                    PortableCase{"infinity", "1.000,5e400", kGerman, "1e999"},
                    PortableCase{"negative_infinity", "-1,5e400", kGerman, "-1e999"}));

TEST(PortableNumber, ReadsBackToTheSameDouble) {
    for (const char* typed : {"0,3", "1.234.567,891", "-12,0625", "3,14159265358979", "1e-7"}) {
        const std::string written = sheet::portableNumber(typed, kGerman);
        EXPECT_EQ(measure::readMeasure(written), measure::readMeasure(typed, kGerman))
            << typed << " -> " << written;
    }
}

struct ScaleCase {
    const char* name;
    const char* text;
    std::optional<double> ratio;
};

class ParseScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ParseScaleTest, ReadsTheRatio) {
    EXPECT_EQ(sheet::parseScale(GetParam().text), GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseScaleTest,
    testing::Values(ScaleCase{"n", "1:160", 160}, ScaleCase{"ho", "1:87.1", 87.1},
                    ScaleCase{"bare", "87.1", 87.1}, ScaleCase{"blanks", " 1:20.3 ", 20.3},
                    ScaleCase{"lowest", "1:1", 1}, ScaleCase{"highest", "1:100000", 100000},
                    ScaleCase{"exponent", "1:1.6e2", 160}, ScaleCase{"empty", "", std::nullopt},
                    ScaleCase{"prefix_only", "1:", std::nullopt},
                    ScaleCase{"below_one", "1:0.999", std::nullopt},
                    ScaleCase{"zero", "1:0", std::nullopt},
                    ScaleCase{"above_range", "1:100000.01", std::nullopt},
                    ScaleCase{"not_one_to", "2:3", std::nullopt},
                    ScaleCase{"decimal_comma", "1:87,1", std::nullopt},
                    ScaleCase{"name", "HO", std::nullopt},
                    ScaleCase{"negative", "1:-160", std::nullopt}));

TEST(WriteScale, WritesTheShortestRatio) {
    EXPECT_EQ(sheet::writeScale(160), "1:160");
    EXPECT_EQ(sheet::writeScale(87.1), "1:87.1");
    EXPECT_EQ(sheet::writeScale(20.3), "1:20.3");
}

// ---------------------------------------------------------------- csv

// A note is quoted (its quotes doubled) only when it holds a comma, a quote,
// CR or LF, and reads back as it was.
TEST(WriteSheet, QuotesANoteOnlyWhenItMust) {
    struct Row {
        const char* note;
        const char* written;
    };
    for (const Row row : {Row{"plain text", "plain text"}, Row{" x ", " x "}, Row{"a,b", "\"a,b\""},
                          Row{"say \"hi\"", "\"say \"\"hi\"\"\""}, Row{"a\nb", "\"a\nb\""},
                          Row{"a\rb", "\"a\rb\""}}) {
        const Sheet noted{{line({"", "", "", "", "", row.note})}, 160};
        const std::string written = sheet::writeSheet(noted);
        EXPECT_EQ(written, std::string(kHeader) + ",,,,," + row.written + ",,1:160\n") << row.note;
        EXPECT_EQ(readOk(written).lines.at(0).note, row.note);
    }
}

TEST(CsvReader, RecordsAndTheirLines) {
    sheet::CsvReader csv("a,b\r\n\"c\nd\",\n\r\"say \"\"hi\"\"\" there,\"\"\"\",\"\",x\"y\"\nlast");
    std::vector<std::string_view> cells;
    std::size_t count = 0;
    using Status = sheet::CsvReader::Status;
    struct Expected {
        std::vector<std::string_view> cells;
        std::size_t line;
    };
    for (const Expected& expected :
         {Expected{{"a", "b"}, 1}, Expected{{"c\nd", ""}, 2}, Expected{{""}, 4},
          Expected{{"say \"hi\" there", "\"", "", "x\"y\""}, 5}, Expected{{"last"}, 6}}) {
        ASSERT_EQ(csv.next(cells, count), Status::Record);
        EXPECT_EQ(std::vector<std::string_view>(cells.begin(),
                                                cells.begin() + static_cast<std::ptrdiff_t>(count)),
                  expected.cells);
        EXPECT_EQ(csv.recordLine(), expected.line);
    }
    EXPECT_EQ(csv.next(cells, count), Status::End);
    EXPECT_EQ(csv.next(cells, count), Status::End);
}

// Plain records are read many bytes at a time. Wherever a field or a line end
// falls among those bytes (a CRLF split between two blocks, a record longer
// than a block, one with more cells than any before it, one that is not plain
// after one that is), the records are the same.
TEST(CsvReader, RecordsReadTheSameWhereverTheirBytesFall) {
    struct LineEnd {
        const char* name;
        std::string_view bytes;
    };
    using Status = sheet::CsvReader::Status;
    using Cells = std::vector<std::string_view>;
    for (const LineEnd end : {LineEnd{"LF", "\n"}, LineEnd{"CRLF", "\r\n"}, LineEnd{"CR", "\r"}}) {
        for (std::size_t length = 0; length < 150; ++length) {
            const std::string first(length, 'x');
            const std::string second(length % 7, 'z');
            // Each record as the file holds it, and its cells.
            std::vector<std::pair<std::string, Cells>> records = {
                {"1,2,3", {"1", "2", "3"}},
                {first + ",y", {first, "y"}},
                {second, {second}},
                {"a,b,c,d,e,f", {"a", "b", "c", "d", "e", "f"}},
                {"\"q,\"\"\",w", {"q,\"", "w"}},
                {"caf\xC3\xA9,", {"caf\xC3\xA9", ""}},
                {"p,q", {"p", "q"}}};
            // Enough after them that every one of them is read as plain if it is.
            for (int i = 0; i < 30; ++i) records.push_back({"pad,pad", {"pad", "pad"}});
            records.push_back({"last", {"last"}});
            std::string bytes;
            for (const auto& [record, cells] : records) {
                if (!bytes.empty()) bytes += end.bytes;
                bytes += record;
            }

            sheet::CsvReader csv(bytes);
            Cells cells;
            std::size_t count = 0;
            for (std::size_t line = 1; line <= records.size(); ++line) {
                ASSERT_EQ(csv.next(cells, count), Status::Record) << end.name << " " << length;
                EXPECT_EQ(Cells(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count)),
                          records[line - 1].second)
                    << end.name << " " << length << " line " << line;
                EXPECT_EQ(csv.recordLine(), line) << end.name << " " << length;
            }
            EXPECT_EQ(csv.next(cells, count), Status::End) << end.name << " " << length;
        }
    }
}

// ---------------------------------------------------------------- convertFile

class ConvertFileTest : public SheetFileTest {
protected:
    static constexpr const char* kInput =
        "Millimetres,Information,Feet,Inches,Source\n"
        "304.8,first,,,\n"
        ",\"a, b\",1,8,Inches\n"
        "\n"
        ",,,,\n";
};

TEST_F(ConvertFileTest, WritesWhatReadingAndWritingTheSheetGives) {
    const auto input = path("in.csv");
    const auto output = path("out.csv");
    spit(input, kInput);
    std::ostringstream stream;
    const sheet::ConvertResult result =
        sheet::convertFile(input.string(), output.string(), 87.1, stream);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(stream.str(), "") << "with an output file nothing goes to the stream";
    const std::string expected = sheet::writeSheet(readOk(kInput, 87.1));
    EXPECT_EQ(slurp(output), expected);
    EXPECT_EQ(expected, std::string(kHeader) +
                            "1.000,0.000,304.8,3.499,0.138,first,Millimetres,1:87.1\n" +
                            "1,8,508.000,5.832,0.230,\"a, b\",Inches,1:87.1\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.csv", "out.csv"}));
}

TEST_F(ConvertFileTest, WritesToTheStreamWithoutAnOutputFile) {
    const auto input = path("in.csv");
    spit(input, kInput);
    std::ostringstream stream;
    const sheet::ConvertResult result =
        sheet::convertFile(input.string(), std::nullopt, 160, stream);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(stream.str(), sheet::writeSheet(readOk(kInput, 160)));
}

TEST_F(ConvertFileTest, TheFilesScaleWinsOverTheDefault) {
    const auto input = path("in.csv");
    std::ostringstream withScale;
    spit(input, "Millimetres,Scale\n304.8,\n304.8,1:160\n");
    EXPECT_EQ(sheet::convertFile(input.string(), std::nullopt, 87.1, withScale).status, 0);
    EXPECT_EQ(withScale.str(), std::string(kHeader) +
                                   "1.000,0.000,304.8,1.905,0.075,,Millimetres,1:160\n"
                                   "1.000,0.000,304.8,1.905,0.075,,Millimetres,1:160\n");
    std::ostringstream without;
    spit(input, "Millimetres,Scale\n304.8,\n");
    EXPECT_EQ(sheet::convertFile(input.string(), std::nullopt, 87.1, without).status, 0);
    EXPECT_EQ(without.str(),
              std::string(kHeader) + "1.000,0.000,304.8,3.499,0.138,,Millimetres,1:87.1\n");
}

TEST_F(ConvertFileTest, TheWindowsLineBoundDoesNotApply) {
    const auto input = path("in.csv");
    const auto output = path("out.csv");
    std::string bytes = "Millimetres\n";
    for (std::size_t i = 0; i <= sheet::kMaxLines + 10; ++i) bytes += "25.4\n";
    spit(input, bytes);
    ASSERT_EQ(sheet::convertFile(input.string(), output.string(), 160).status, 0);
    const sheet::ReadResult read = sheet::readSheetFile(output.string(), 160, kNoBound);
    ASSERT_TRUE(read.sheet.has_value()) << read.error;
    EXPECT_EQ(read.sheet->lines.size(), sheet::kMaxLines + 11);
}

TEST_F(ConvertFileTest, TheInputMayBeTheOutput) {
    const auto file = path("layout.csv");
    spit(file, "Millimetres\n25.4\n");
    ASSERT_EQ(sheet::convertFile(file.string(), file.string(), 160).status, 0);
    EXPECT_EQ(slurp(file),
              std::string(kHeader) + "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"layout.csv"});
}

struct ConvertErrorCase {
    const char* name;
    std::string bytes;
    const char* error;  // after "<input>:"
};

class ConvertErrorTest : public SheetFileTest,
                         public testing::WithParamInterface<ConvertErrorCase> {};

std::string lateRows(std::string_view last) {
    std::string bytes(kHeader);
    for (int i = 0; i < 50000; ++i) bytes += ",,25.4,,,,,1:160\n";
    bytes += last;
    return bytes;
}

TEST_P(ConvertErrorTest, FailsWithStatus2AndLeavesTheOutputAlone) {
    const auto input = path("in.csv");
    spit(input, GetParam().bytes);
    const std::string expected = input.string() + ":" + GetParam().error;

    const auto fresh = path("fresh.csv");
    sheet::ConvertResult result = sheet::convertFile(input.string(), fresh.string(), 160);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.error, expected);
    EXPECT_FALSE(std::filesystem::exists(fresh));

    const auto existing = path("existing.csv");
    spit(existing, "keep me\n");
    result = sheet::convertFile(input.string(), existing.string(), 160);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.error, expected);
    EXPECT_EQ(slurp(existing), "keep me\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"existing.csv", "in.csv"}))
        << "no temporary is left behind";

    std::ostringstream stream;
    result = sheet::convertFile(input.string(), std::nullopt, 160, stream);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.error, expected);
    EXPECT_EQ(stream.str(), "") << "a regular file is checked before anything is written";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConvertErrorTest,
    testing::Values(
        ConvertErrorCase{"unknown_column", "Meters\n1\n",
                         "1: unknown column 'Meters'; expected Feet, Inches, Millimetres, Model "
                         "millimetres, Model inches, Information, Source, Scale"},
        ConvertErrorCase{"empty", "",
                         "1: the file is empty; its first row must name the columns (Feet, "
                         "Inches, Millimetres, Model millimetres, Model inches, Information, "
                         "Source, Scale)"},
        ConvertErrorCase{"late_second_scale", lateRows(",,1,,,,,1:87.1\n"),
                         "50002: 'Scale' is 1:87.1 here but 1:160 on line 2; a sheet has one "
                         "scale"},
        ConvertErrorCase{"late_bad_source", lateRows("1,,,,,,Yards,\n"),
                         "50002: 'Source' is 'Yards'; expected one of Feet, Inches, "
                         "Millimetres, Model millimetres, Model inches"},
        ConvertErrorCase{"late_unclosed_quote", lateRows("\"never\nclosed\n"),
                         "50002: a quoted field starts here and is never closed"},
        ConvertErrorCase{"late_invalid_byte", lateRows(",,,,,\xFF\n"),
                         "50002: not UTF-8 (byte 0xFF); save the file as UTF-8"},
        ConvertErrorCase{"late_unreadable_number", lateRows(",,\"1,5\",,,,,\n"),
                         "50002: Millimetres is '1,5', not a number"},
        ConvertErrorCase{"late_source_naming_an_empty_cell", lateRows("3,,,,,,Millimetres,\n"),
                         "50002: 'Source' is 'Millimetres', but Millimetres is empty"},
        ConvertErrorCase{"late_length_beyond_a_double", lateRows(",,,,1e306,,,\n"),
                         "50002: Model inches is '1e306', too large to convert"},
        ConvertErrorCase{"a_record_of_more_than_a_mebibyte",
                         lateRows(",,,,,\"" + std::string(std::size_t{1} << 20, 'n') + "\"\n"),
                         "50002: a record of more than 1 MiB starts here; is this a sheet file?"}));

TEST_F(SheetFileTest, ConvertingAMissingInputFails) {
    const std::string missing = path("missing.csv").string();
    const auto output = path("out.csv");
    const sheet::ConvertResult result = sheet::convertFile(missing, output.string(), 160);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.error, missing + ": cannot be opened (No such file or directory)");
    EXPECT_TRUE(entries().empty());
}

// A pipe is read once: rows before the first that gives a scale wait for it,
// and the file's scale still wins.
TEST_F(SheetFileTest, ConvertsAPipeReadOnce) {
    const auto fifo = path("in.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = "Millimetres,Scale\n304.8,\n,\n304.8,1:87.1\n25.4,\n";
    std::thread writer([&] { spit(fifo, bytes); });
    std::ostringstream stream;
    const sheet::ConvertResult result =
        sheet::convertFile(fifo.string(), std::nullopt, 160, stream);
    writer.join();
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(stream.str(), sheet::writeSheet(readOk(bytes, 160)));
    EXPECT_EQ(readOk(bytes, 160).ratio, 87.1);
}

// Read once, a file whose scale comes late keeps the rows before it on disk
// rather than in memory (here far more than the 4 MiB held in memory), and
// converts them all at that scale; a fault among them is named at its own
// row, before a later one.
class PipeTest : public SheetFileTest {
protected:
    sheet::ConvertResult convertThroughAPipe(const std::string& bytes, std::string& out) {
        const auto fifo = path("in.fifo");
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::thread writer([&] { spit(fifo, bytes); });
        std::ostringstream stream;
        const sheet::ConvertResult result =
            sheet::convertFile(fifo.string(), std::nullopt, 160, stream);
        writer.join();
        out = stream.str();
        return result;
    }
};

TEST_F(PipeTest, RowsWaitingForALateScaleAllConvertAtIt) {
    std::string bytes = "Millimetres,Information,Scale\n";
    for (int i = 0; i < 400000; ++i) bytes += "304.8,waiting for the scale,\n";
    bytes += "25.4,the scale,1:87.1\n";
    std::string out;
    const sheet::ConvertResult result = convertThroughAPipe(bytes, out);
    ASSERT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 400002);
    EXPECT_EQ(out.substr(kHeader.size(), 71),
              "1.000,0.000,304.8,3.499,0.138,waiting for the scale,Millimetres,1:87.1\n");
    EXPECT_TRUE(out.ends_with("0.000,1.000,25.4,0.292,0.011,the scale,Millimetres,1:87.1\n"));
}

TEST_F(PipeTest, AFaultWhileWaitingIsNamedAtItsRow) {
    std::string bytes = "Model millimetres,Scale\n";
    for (int i = 0; i < 1000; ++i) bytes += "1,\n";
    bytes += "1e304,\n";          // line 1002: beyond a double at 1:100000
    bytes += "1e304,1:100000\n";  // line 1003: the scale, and as far again
    std::string out;
    const sheet::ConvertResult result = convertThroughAPipe(bytes, out);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.error, path("in.fifo").string() +
                                ":1002: Model millimetres is '1e304', too large to convert");
}

}  // namespace
