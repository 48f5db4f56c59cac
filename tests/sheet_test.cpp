/*
 * Exercises the sheet layer through GoogleTest: reading delimited text into a Sheet of typed
 * lines, the faults it reports and their English words, detecting a file's dialect (comma,
 * semicolon or tab, with a decimal point or comma), writing sheets back, reading and saving files,
 * batch conversion through convertFile to files, streams and FIFOs, and moving lines from one
 * scale to another. Most tests are parameter tables whose rows print by name. Each row's bytes
 * pass through readSheet or convertFile, and the results are compared with the texts showLine
 * computes or with exact written bytes. Round trips (write, read, write) check that the reader and
 * the writer agree byte for byte. The file tests share a fresh temporary folder per test, whose
 * listing shows any leftover temporary, and one table runs a separate probe process under memory
 * and time limits.
 */
#include "sheet/sheet.h"
#include "sheet/convert.h"
#include "sheet/csv.h"
#include "sheet/model.h"
#include "sheet/rescale.h"
#include "sheet/words.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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
using Kind = sheet::Fault::Kind;
using sheet::Dialect;
using sheet::Line;
using sheet::Sheet;

// The header the writer emits in the comma dialect when no headings are given. Expected outputs
// append rows to it, and its size is the offset of the first data row in a written text.
constexpr std::string_view kHeader =
    "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n";
// Passed as the line bound to lift it: no count of lines can exceed SIZE_MAX, and the batch tests
// need files of more than kMaxLines rows.
constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();
// The notation of the lines a test reads, unless it says another.
const measure::NumberFormat kPlain;
// A decimal comma with points grouping thousands. The first field is the decimal sign and the
// second the group separator, as kEnglish {".", ","} and kFrench (a comma and a narrow no-break
// space) below also show.
const measure::NumberFormat kGerman{",", "."};

// A fault as the command line words it, or nothing for none.
std::string message(const std::optional<sheet::Fault>& fault) {
    // An empty text for no fault lets a test compare with "" and still print the whole message
    // when a read fails unexpectedly.
    return fault ? sheet::englishMessage(*fault) : std::string();
}

// Table rows print as their names in test listings.
template <class Row>
requires requires(const Row& row) {
    row.name;
}
// Constrained to types with a name member, so only the table rows (ErrorCase, SourceCase and the
// like) match. GoogleTest then labels each instance by its row name instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Reads from memory under the name layout.csv in the plain notation, with defaultRatio serving
// when no row gives a scale. A fault counts as a failure, but an empty Sheet is still returned, so
// the caller's later checks fail as expectations instead of throwing from value().
Sheet readOk(std::string_view bytes, double defaultRatio = 160) {
    sheet::ReadResult result = sheet::readSheet(bytes, "layout.csv", defaultRatio, kPlain);
    EXPECT_EQ(message(result.fault), "");
    EXPECT_TRUE(result.sheet.has_value());
    return result.sheet.value_or(Sheet{});
}

// Reads at 1:160 in the plain notation, under the window's line bound unless a test passes
// another, and returns the fault's English message. A sheet alongside a fault is a failure, since
// a file in error must yield no sheet.
std::string readError(std::string_view bytes, std::size_t maxLines = sheet::kMaxLines) {
    const sheet::ReadResult result = sheet::readSheet(bytes, "layout.csv", 160, kPlain, maxLines);
    EXPECT_FALSE(result.sheet.has_value()) << "a file in error gives no sheet";
    return message(result.fault);
}

// A line as the window would hold it after these six texts were shown in its
// boxes and `source` typed: the converted texts are dropped.
Line line(const std::array<std::string, 6>& text, std::optional<Column> source = std::nullopt) {
    // lineOf takes string views, so the six strings are viewed in place. The views stay valid
    // while `text` lives, which covers the call below.
    std::array<std::string_view, kColumnCount> views;
    for (std::size_t column = 0; column < kColumnCount; ++column) views[column] = text[column];
    return sheet::lineOf(views, source);
}

// What a line shows: its six texts and its source.
struct ShownRow {
    std::array<std::string, 6> text;
    std::optional<Column> source;
    // Indexes the six texts by column through indexOf, so a test can write
    // shownOf(...)[Column::MM] without knowing their order.
    const std::string& operator[](Column column) const { return text[indexOf(column)]; }
    // Defaulted equality compares all six texts and the source, which is what EXPECT_EQ checks on
    // whole rows and on vectors of them.
    bool operator==(const ShownRow&) const = default;
};

// Prints the texts quoted and the source as its enum value, or -1 for none, so a failed comparison
// of rows shows which box differs.
void PrintTo(const ShownRow& row, std::ostream* out) {
    *out << "{";
    for (const std::string& text : row.text) *out << '"' << text << "\" ";
    *out << "source " << (row.source ? static_cast<int>(*row.source) : -1) << "}";
}

// Builds an expected row inside table initialisers. With no source given, the row is one that
// shows no length.
ShownRow shownRow(std::array<std::string, 6> text, std::optional<Column> source = std::nullopt) {
    return {std::move(text), source};
}

// Line `index` of the sheet as it shows at the sheet's scale.
ShownRow shownOf(const Sheet& read, std::size_t index) {
    // at() throws on an index past the last line instead of reading beyond the vector, and
    // GoogleTest reports the exception as a failure.
    const Line& line = read.lines.at(index);
    // showLine computes the five numeric texts from the line's source at the sheet's ratio and in
    // its notation. Only the text array and the line's own source are kept for comparison.
    return {sheet::showLine(line, read.ratio, read.notation).text, line.source};
}

// Every line in order, so a whole sheet compares with a single vector of expected rows.
std::vector<ShownRow> shownLines(const Sheet& read) {
    std::vector<ShownRow> rows;
    for (std::size_t index = 0; index < read.lines.size(); ++index)
        rows.push_back(shownOf(read, index));
    return rows;
}

// Binary mode keeps CR bytes, so CRLF output compares byte for byte. A file that cannot be opened
// yields an empty string.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes the bytes unchanged. It also feeds FIFOs: opening one
// for writing blocks until a reader opens the other end, which is why those tests call it from a
// thread.
void spit(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---------------------------------------------------------------- errors

struct ErrorCase {
    // The instance name GoogleTest prints through PrintTo.
    const char* name;
    std::string bytes;
    // The whole English message. It starts with the file name and, where the fault has one, the
    // line number.
    std::string error;
    Kind kind;
};

class ReadErrorTest : public testing::TestWithParam<ErrorCase> {};

// The message starts with layout.csv because readError reads under that name.
TEST_P(ReadErrorTest, NamesTheFileTheLineAndTheFault) {
    EXPECT_EQ(readError(GetParam().bytes), GetParam().error);
}

// A caller that words messages in the user's language gets the fault as a
// value, and its English words are the message.
TEST_P(ReadErrorTest, GivesTheFaultAsAValueThatSaysTheSame) {
    // The same bytes read directly. The fault's kind and file must match, and englishMessage must
    // give the table's words, so the fault value and its wording agree.
    const sheet::ReadResult result = sheet::readSheet(GetParam().bytes, "layout.csv", 160, kPlain);
    ASSERT_TRUE(result.fault.has_value());
    EXPECT_EQ(result.fault->kind, GetParam().kind);
    EXPECT_EQ(result.fault->file, "layout.csv");
    EXPECT_EQ(sheet::englishMessage(*result.fault), GetParam().error);
}

constexpr const char* kEmpty =
    "layout.csv:1: the file is empty; its first row must name the columns (Feet, Inches, "
    "Millimetres, Model millimetres, Model inches, Information, Source, Scale)";

INSTANTIATE_TEST_SUITE_P(
    Table, ReadErrorTest,
    testing::Values(
        ErrorCase{"empty_file", "", kEmpty, Kind::EmptyFile},
        ErrorCase{"only_a_byte_order_mark", "\xEF\xBB\xBF", kEmpty, Kind::EmptyFile},
        ErrorCase{"unknown_column", "Feet,Meters\n1,2\n",
                  "layout.csv:1: unknown column 'Meters'; expected Feet, Inches, Millimetres, "
                  "Model millimetres, Model inches, Information, Source, Scale",
                  Kind::UnknownColumn},
        ErrorCase{"column_without_a_name", "Feet,,Inches\n",
                  "layout.csv:1: column 2 has no name; expected Feet, Inches, Millimetres, "
                  "Model millimetres, Model inches, Information, Source, Scale",
                  Kind::UnnamedColumn},
        ErrorCase{"duplicate_column_in_another_case", "Feet,Inches,FEET\n",
                  "layout.csv:1: column 'Feet' appears twice (columns 1 and 3)", Kind::ColumnTwice},
        ErrorCase{"lone_latin1_byte", "Information\nfine\nCaf\xE9\n",
                  "layout.csv:3: not UTF-8 (byte 0xE9 followed by 0x0A); save the file as UTF-8",
                  Kind::NotUtf8Before},
        ErrorCase{"invalid_byte_at_the_end", "Information\n\xC3",
                  "layout.csv:2: not UTF-8 (byte 0xC3 at the end); save the file as UTF-8",
                  Kind::NotUtf8AtEnd},
        ErrorCase{"overlong_slash", "Information\n\xC0\xAF\n",
                  "layout.csv:2: not UTF-8 (byte 0xC0); save the file as UTF-8", Kind::NotUtf8},
        ErrorCase{"surrogate", "Information\nx\xED\xA0\x80y\n",
                  "layout.csv:2: not UTF-8 (byte 0xED followed by 0xA0); save the file as UTF-8",
                  Kind::NotUtf8Before},
        ErrorCase{"above_the_last_code_point", "Information\n\xF4\x90\x80\x80\n",
                  "layout.csv:2: not UTF-8 (byte 0xF4 followed by 0x90); save the file as UTF-8",
                  Kind::NotUtf8Before},
        ErrorCase{"invalid_byte_in_the_header", "Feet,\xFF\n",
                  "layout.csv:1: not UTF-8 (byte 0xFF); save the file as UTF-8", Kind::NotUtf8},
        ErrorCase{"invalid_byte_on_the_third_line_of_a_quoted_field",
                  "Information\n\"one\ntwo\nthr\x80\"\n",
                  "layout.csv:4: not UTF-8 (byte 0x80); save the file as UTF-8", Kind::NotUtf8},
        ErrorCase{"unclosed_quote", "Information\nfine\n\"starts here\nand goes on\n",
                  "layout.csv:3: a quoted field starts here and is never closed",
                  Kind::UnclosedQuote},
        ErrorCase{"unclosed_quote_after_a_doubled_one", "Information\n\"say \"\"hi\"\"\n",
                  "layout.csv:2: a quoted field starts here and is never closed",
                  Kind::UnclosedQuote},
        ErrorCase{"more_cells_than_the_header", "Feet,Inches\n1,2\n1,2,3\n",
                  "layout.csv:3: 3 cells, but the header names 2 columns", Kind::TooManyCells},
        ErrorCase{"row_line_counts_breaks_inside_quotes",
                  "Information,Feet\n\"a\nb\",1\n\"c\r\nd\",1,2\n",
                  "layout.csv:4: 3 cells, but the header names 2 columns", Kind::TooManyCells},
        ErrorCase{"row_line_with_crlf", "Feet\r\n1\r\n1,2\r\n",
                  "layout.csv:3: 2 cells, but the header names 1 columns", Kind::TooManyCells},
        ErrorCase{"unknown_source", "Millimetres,Source\n25.4,Meters\n",
                  "layout.csv:2: 'Source' is 'Meters'; expected one of Feet, Inches, "
                  "Millimetres, Model millimetres, Model inches",
                  Kind::UnknownSource},
        ErrorCase{"information_is_no_source", "Information,Source\nnote,Information\n",
                  "layout.csv:2: 'Source' is 'Information'; expected one of Feet, Inches, "
                  "Millimetres, Model millimetres, Model inches",
                  Kind::UnknownSource},
        ErrorCase{"two_scales", "Millimetres,Scale\n1,1:160\n2,\n3,1:87.1\n",
                  "layout.csv:4: 'Scale' is 1:87.1 here but 1:160 on line 2; a sheet has one "
                  "scale",
                  Kind::TwoScales},
        ErrorCase{"ratio_below_one", "Scale\n1:0.5\n",
                  "layout.csv:2: 'Scale' is '1:0.5'; expected 1:R with R a number from 1 to "
                  "100000, such as 1:160",
                  Kind::BadScale},
        ErrorCase{"ratio_above_100000", "Scale\n1:100001\n",
                  "layout.csv:2: 'Scale' is '1:100001'; expected 1:R with R a number from 1 "
                  "to 100000, such as 1:160",
                  Kind::BadScale},
        ErrorCase{"scale_by_name", "Scale\nHO\n",
                  "layout.csv:2: 'Scale' is 'HO'; expected 1:R with R a number from 1 to "
                  "100000, such as 1:160",
                  Kind::BadScale},
        ErrorCase{"ratio_with_a_decimal_comma", "Scale\n\"1:87,1\"\n",
                  "layout.csv:2: 'Scale' is '1:87,1'; expected 1:R with R a number from 1 to "
                  "100000, such as 1:160",
                  Kind::BadScale},
        // A length is a number or an error, never a silent 0.
        ErrorCase{"group_separator", "Millimetres\n\"1,000\"\n",
                  "layout.csv:2: Millimetres is '1,000', not a number", Kind::NotANumber},
        ErrorCase{"decimal_comma", "Millimetres\n\"25,4\"\n",
                  "layout.csv:2: Millimetres is '25,4', not a number", Kind::NotANumber},
        ErrorCase{"fraction", "Feet,Inches\n1,3/4\n", "layout.csv:2: Inches is '3/4', not a number",
                  Kind::NotANumber},
        ErrorCase{"underscore_in_digits", "Millimetres\n1_000\n",
                  "layout.csv:2: Millimetres is '1_000', not a number", Kind::NotANumber},
        ErrorCase{"nan", "Model inches\nnan\n", "layout.csv:2: Model inches is 'nan', not a number",
                  Kind::NotANumber},
        ErrorCase{"inf", "Model inches\ninf\n", "layout.csv:2: Model inches is 'inf', not a number",
                  Kind::NotANumber},
        ErrorCase{"unit_after_the_number", "Feet\n12 ft\n",
                  "layout.csv:2: Feet is '12 ft', not a number", Kind::NotANumber},
        ErrorCase{"lone_sign", "Feet,Source\n-,Feet\n", "layout.csv:2: Feet is '-', not a number",
                  Kind::NotANumber},
        ErrorCase{"unreadable_partner", "Feet,Inches,Source\n3,abc,Feet\n",
                  "layout.csv:2: Inches is 'abc', not a number", Kind::NotANumber},
        ErrorCase{"named_source_empty", "Feet,Millimetres,Source\n3,,Millimetres\n",
                  "layout.csv:2: 'Source' is 'Millimetres', but Millimetres is empty",
                  Kind::SourceEmpty},
        ErrorCase{"named_feet_with_both_empty", "Feet,Inches,Source\n ,,inches\n",
                  "layout.csv:2: 'Source' is 'Inches', but Feet and Inches are empty",
                  Kind::FeetAndInchesEmpty},
        ErrorCase{"beyond_a_double", "Feet\n1e309\n",
                  "layout.csv:2: Feet is '1e309', too large to convert", Kind::TooLarge},
        ErrorCase{"converts_beyond_a_double", "Feet\n1e306\n",
                  "layout.csv:2: Feet is '1e306', too large to convert", Kind::TooLarge},
        ErrorCase{"beyond_a_double_only_at_the_files_scale",
                  "Model millimetres,Scale\n1e304,\n1e304,1:100000\n",
                  "layout.csv:2: Model millimetres is '1e304', too large to convert",
                  Kind::TooLarge},
        ErrorCase{"partner_beyond_a_double", "Feet,Inches,Source\n1,-1e309,Feet\n",
                  "layout.csv:2: Inches is '-1e309', too large to convert", Kind::TooLarge},
        // What a message quotes can neither take over a terminal nor fill a
        // window.
        ErrorCase{"control_characters_escaped", "Millimetres\n\"\x1b]0;owned\x07\x7f\"\n",
                  "layout.csv:2: Millimetres is '\\x1b]0;owned\\x07\\x7f', not a number",
                  Kind::NotANumber},
        ErrorCase{"c1_control_escaped",
                  "Source\n\xC2\x9B"
                  "31m\n",
                  "layout.csv:2: 'Source' is '\\u009b31m'; expected one of Feet, Inches, "
                  "Millimetres, Model millimetres, Model inches",
                  Kind::UnknownSource},
        ErrorCase{"nul_escaped", std::string("Feet,Sca\0le\n", 12),
                  "layout.csv:1: unknown column 'Sca\\x00le'; expected Feet, Inches, Millimetres, "
                  "Model millimetres, Model inches, Information, Source, Scale",
                  Kind::UnknownColumn},
        ErrorCase{"long_cell_cut_after_60_characters",
                  "Millimetres\n" + std::string(10 << 20, '7') + "x\n",
                  "layout.csv:2: Millimetres is '777777777777777777777777777777777777777777777777"
                  "777777777777…', not a number",
                  Kind::NotANumber},
        ErrorCase{"cut_after_60_characters_not_bytes",
                  "Scale\n" + std::string(59, 'a') + "\xC3\xA9\xC3\xA9\n",
                  "layout.csv:2: 'Scale' is '" + std::string(59, 'a') +
                      "\xC3\xA9…'; expected "
                      "1:R with R a number from 1 to 100000, such as 1:160",
                  Kind::BadScale},
        // A list of numbers without the header that names its column.
        ErrorCase{"header_of_numbers", "1000\n2000\n",
                  "layout.csv:1: the first row must name the columns (such as Millimetres); this "
                  "one starts with the number 1000",
                  Kind::HeaderOfNumbers},
        ErrorCase{"header_of_numbers_with_blanks_and_a_sign", " -2.5 ,3\n",
                  "layout.csv:1: the first row must name the columns (such as Millimetres); this "
                  "one starts with the number -2.5",
                  Kind::HeaderOfNumbers},
        ErrorCase{"header_of_numbers_with_decimal_commas", "25,4;1000\n",
                  "layout.csv:1: the first row must name the columns (such as Millimetres); this "
                  "one starts with the number 25,4",
                  Kind::HeaderOfNumbers},
        ErrorCase{"header_of_numbers_between_tabs", "1000\t25.4\n",
                  "layout.csv:1: the first row must name the columns (such as Millimetres); this "
                  "one starts with the number 1000",
                  Kind::HeaderOfNumbers},
        // Semicolons and tabs separate cells as commas do, and their faults
        // read the same.
        ErrorCase{"unknown_column_in_a_semicolon_file", "Feet;Meters\n1;2\n",
                  "layout.csv:1: unknown column 'Meters'; expected Feet, Inches, Millimetres, "
                  "Model millimetres, Model inches, Information, Source, Scale",
                  Kind::UnknownColumn},
        ErrorCase{"unknown_names_split_at_semicolons", "Meters;Yards\n",
                  "layout.csv:1: unknown column 'Meters'; expected Feet, Inches, Millimetres, "
                  "Model millimetres, Model inches, Information, Source, Scale",
                  Kind::UnknownColumn},
        ErrorCase{"column_twice_by_another_name", "mm,Millimetres\n",
                  "layout.csv:1: column 'Millimetres' appears twice (columns 1 and 2)",
                  Kind::ColumnTwice},
        ErrorCase{"more_cells_than_the_header_between_tabs", "Feet\tInches\n1\t2\t3\n",
                  "layout.csv:2: 3 cells, but the header names 2 columns", Kind::TooManyCells},
        ErrorCase{"two_decimal_commas", "Millimetres;Information\n25,4,1;x\n",
                  "layout.csv:2: Millimetres is '25,4,1', not a number", Kind::NotANumber},
        ErrorCase{"group_of_two_beside_a_decimal_comma", "Millimetres;Information\n1.00,5;x\n",
                  "layout.csv:2: Millimetres is '1.00,5', not a number", Kind::NotANumber},
        ErrorCase{"ratio_with_a_decimal_comma_below_one", "Millimetres;Scale\n1;1:0,5\n",
                  "layout.csv:2: 'Scale' is '1:0,5'; expected 1:R with R a number from 1 to "
                  "100000, such as 1:160",
                  Kind::BadScale},
        ErrorCase{"source_named_by_another_name_empty", "Feet,Millimetres,Source\n3,,mm\n",
                  "layout.csv:2: 'Source' is 'Millimetres', but Millimetres is empty",
                  Kind::SourceEmpty}));

// ---------------------------------------------------------------- the line bound

class LineBoundTest : public testing::Test {
protected:
    // A header followed by `lines` rows of 25.4. Row n stands on file line n + 1, so a file of
    // kMaxLines rows sits exactly at the bound.
    static std::string fileOf(std::size_t lines) {
        std::string bytes = "Millimetres\n";
        for (std::size_t i = 0; i < lines; ++i) bytes += "25.4\n";
        return bytes;
    }
};

// 32767 rows, the most readSheet takes under its default bound of sheet::kMaxLines.
TEST_F(LineBoundTest, TheWindowsSheetHolds32767Lines) {
    const Sheet read = readOk(fileOf(sheet::kMaxLines));
    EXPECT_EQ(read.lines.size(), 32767U);
}

TEST_F(LineBoundTest, OneLineMoreIsAnErrorAtThatLine) {
    EXPECT_EQ(readError(fileOf(sheet::kMaxLines + 1)),
              "layout.csv:32769: more than 32767 lines; a sheet holds at most 32767");
}

// Passing kNoBound as maxLines lets the same 32768 rows read into a sheet.
TEST_F(LineBoundTest, ABatchReaderMayLiftTheBound) {
    const sheet::ReadResult result =
        sheet::readSheet(fileOf(sheet::kMaxLines + 1), "layout.csv", 160, kPlain, kNoBound);
    ASSERT_TRUE(result.sheet.has_value()) << message(result.fault);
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
    // A CRLF inside quotes is kept as it stands, not turned into LF.
    EXPECT_EQ(shownOf(read, 3)[Column::Label], "crlf\r\nkept");
    EXPECT_EQ(shownOf(read, 4)[Column::Label], "");
    EXPECT_EQ(shownOf(read, 5)[Column::Label], "plain \"quote\" inside");
    // Each row's Millimetres text is its index plus one. This shows every quoted cell ended where
    // it should, with no row merged into or split from another.
    for (std::size_t i = 0; i < read.lines.size(); ++i)
        EXPECT_EQ(shownOf(read, i)[Column::MM], std::to_string(i + 1)) << "line " << i;
}

TEST(ReadSheet, ByteOrderMarkAndCrlfReadAsThePlainFile) {
    const std::string plain = "Feet,Inches,Information,Scale\n1,8,\"a\nb\",1:87.1\n\n,,tail,\n";
    std::string windows = "\xEF\xBB\xBF";
    // Every LF becomes CRLF, including the one inside the quoted note, and a byte-order mark goes
    // in front.
    for (const char c : plain) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const Sheet fromPlain = readOk(plain);
    Sheet fromWindows = readOk(windows);
    // Three lines: the data row, the blank row and the tail row. The blank row between lines is
    // kept as a line.
    ASSERT_EQ(fromWindows.lines.size(), 3U);
    // The line break inside quotes is kept as it stands.
    EXPECT_EQ(fromWindows.lines[0].note, "a\r\nb");
    // Only the quoted break differs from the plain read. Once it is set back to LF, the two sheets
    // must match in every line and in the ratio.
    fromWindows.lines[0].note = "a\nb";
    EXPECT_EQ(fromWindows, fromPlain);
    EXPECT_EQ(fromPlain.ratio, 87.1);
}

TEST(ReadSheet, ColumnsInAnyOrderAndAnyCase) {
    // Names match ignoring case and surrounding blanks, and so does the Source word. 304.8 mm at
    // 1:87.1 shows 1 ft 0 in, 304.8/87.1 = 3.499 model mm and 3.499/25.4 = 0.138 model in. The 9
    // in Model inches is replaced because the named source is Millimetres.
    const Sheet read = readOk(
        "scale,INFORMATION, model Inches ,source,MilliMetres\n"
        "1:87.1,note,9,millimetres,304.8\n");
    EXPECT_EQ(read.ratio, 87.1);
    ASSERT_EQ(read.lines.size(), 1U);
    EXPECT_EQ(shownOf(read, 0),
              shownRow({"1.000", "0.000", "304.8", "3.499", "0.138", "note"}, Column::MM));
}

TEST(ReadSheet, ASpreadsheetListOfMillimetresConverts) {
    // At the default 1:160, 25.4 mm is 1 inch and 25.4/160 = 0.159 model mm. 1000 mm is 39.370 in,
    // shown as 3 ft 3.370 in, and 6.250 model mm. The source texts keep their typing (25.4, 1000)
    // while results get three decimals, and the blank row stays as a line with no length.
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
    // The first file leaves Scale empty, so the default 1:87.1 serves and 304.8 mm shows 3.499
    // model mm. In the second, a later row gives 1:160, which also applies to the row before it,
    // giving 304.8/160 = 1.905.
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

// Each row stands under the full eight-column header. After reading, the line keeps its source's
// text as typed and recomputes every other length, so stale results in the file disappear.
TEST_P(SourceTest, ConvertsFromTheSourceAndRewritesTheRest) {
    const Sheet read = readOk(std::string(kHeader) + GetParam().row + "\n");
    ASSERT_EQ(read.lines.size(), 1U);
    EXPECT_EQ(shownOf(read, 0), GetParam().expected);
}

// A named Source wins. Without one, the first filled length from the left is the source, and cells
// holding only blanks count as empty. Typed source texts stay as typed (" 1", "8.0") while results
// get three decimals. For 1 model inch at 1:87.1: 25.4 × 87.1 = 2212.34 mm, which is 87.1 in,
// shown as 7 ft 3.100 in.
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
    // 1e304 × 160 = 1.6e306 mm, within a double, so the line reads and keeps its typed text. At
    // 1:100000 it is 1e309 mm, beyond the largest double, so the read fails.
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

// ---------------------------------------------------------------- dialects

}  // namespace

// Found by GoogleTest beside the type it prints.
namespace sheet {
// A tab separator prints as \t so a failure shows it visibly, and the second part names the
// decimal sign the dialect takes.
void PrintTo(const Dialect& dialect, std::ostream* out) {
    *out << "{'"
         << (dialect.separator == '\t' ? std::string("\\t") : std::string(1, dialect.separator))
         << "', " << (dialect.decimalComma ? "decimal comma" : "period") << "}";
}
}  // namespace sheet

namespace {

// Each dialect is {separator, decimal comma}. A comma separator only goes with a period, as the
// writer tests below show.
constexpr Dialect kComma{',', false};
constexpr Dialect kSemicolonComma{';', true};
constexpr Dialect kSemicolonPeriod{';', false};
constexpr Dialect kTabComma{'\t', true};
constexpr Dialect kTabPeriod{'\t', false};

struct DialectCase {
    const char* name;
    std::string bytes;
    Dialect dialect;
    // The ratio the sheet must end with: 160 from the default unless a Scale cell gives another.
    double ratio;
    std::vector<ShownRow> lines;
};

class DialectTest : public testing::TestWithParam<DialectCase> {};

// readSheet detects the dialect from the bytes alone. The plain notation passed is the user's, and
// the expected rows hold plain texts whatever the file used.
TEST_P(DialectTest, ReadsTheCellsAndNumbersOfItsDialect) {
    const sheet::ReadResult result = sheet::readSheet(GetParam().bytes, "layout.csv", 160, kPlain);
    ASSERT_TRUE(result.sheet.has_value()) << message(result.fault);
    EXPECT_EQ(result.dialect, GetParam().dialect);
    EXPECT_EQ(result.sheet->ratio, GetParam().ratio);
    EXPECT_EQ(shownLines(*result.sheet), GetParam().lines);
}

// Saved back in its dialect, the file reads as the same sheet in the same
// dialect, and saves as the same bytes again.
TEST_P(DialectTest, SavedInItsDialectReadsTheSame) {
    // Read, write in the detected dialect, and read again. The second read must find the same
    // dialect and sheet, and writing it once more must give the first written bytes, so writing is
    // stable after one pass.
    const sheet::ReadResult first = sheet::readSheet(GetParam().bytes, "layout.csv", 160, kPlain);
    ASSERT_TRUE(first.sheet.has_value()) << message(first.fault);
    const std::string written = sheet::writeSheet(*first.sheet, first.dialect);
    const sheet::ReadResult second = sheet::readSheet(written, "layout.csv", 160, kPlain);
    ASSERT_TRUE(second.sheet.has_value()) << message(second.fault);
    EXPECT_EQ(second.dialect, first.dialect);
    EXPECT_EQ(second.sheet, first.sheet);
    EXPECT_EQ(sheet::writeSheet(*second.sheet, second.dialect), written);
}

// A single header name has no separator to tell by, so it reads as a comma file. Between
// semicolons or tabs, one decimal comma anywhere decides for the whole file, even after an earlier
// period. With whole numbers alone, semicolons take a comma and tabs a period. A Scale cell
// "1:87,1" or a converted cell "6,250" counts as showing a decimal comma. 1,5 model mm at 1:160 is
// 240 mm = 9.449 in.
INSTANTIATE_TEST_SUITE_P(
    Table, DialectTest,
    testing::Values(
        DialectCase{"comma",
                    "Millimetres,Information\n25.4,a;b\n",
                    kComma,
                    160,
                    {shownRow({"0.000", "1.000", "25.4", "0.159", "0.006", "a;b"}, Column::MM)}},
        DialectCase{"a_single_name_is_a_comma_file",
                    "Information\na;b\tc\n",
                    kComma,
                    160,
                    {shownRow({"", "", "", "", "", "a;b\tc"})}},
        // A line holds the plain notation, whatever the file's.
        DialectCase{"semicolon_with_a_decimal_comma",
                    "Millimetres;Information\n25,4;a,b\n",
                    kSemicolonComma,
                    160,
                    {shownRow({"0.000", "1.000", "25.4", "0.159", "0.006", "a,b"}, Column::MM)}},
        DialectCase{"semicolon_with_a_period",
                    "Millimetres;Information\n25.4;x\n",
                    kSemicolonPeriod,
                    160,
                    {shownRow({"0.000", "1.000", "25.4", "0.159", "0.006", "x"}, Column::MM)}},
        DialectCase{"semicolon_a_decimal_comma_wins_over_an_earlier_period",
                    "Millimetres;Model millimetres\n25.4;\n;1,5\n",
                    kSemicolonComma,
                    160,
                    {shownRow({"0.000", "1.000", "25.4", "0.159", "0.006", ""}, Column::MM),
                     shownRow({"0.000", "9.449", "240.000", "1.5", "0.059", ""}, Column::NScaleM)}},
        DialectCase{"semicolon_whole_numbers_take_a_decimal_comma",
                    "Feet;Inches\n1;8\n",
                    kSemicolonComma,
                    160,
                    {shownRow({"1", "8", "508.000", "3.175", "0.125", ""}, Column::Feet)}},
        DialectCase{"quoted_names_and_cells_between_semicolons",
                    "\"Feet\";\"Information\"\n\"2\";\"a;b\"\n",
                    kSemicolonComma,
                    160,
                    {shownRow({"2", "", "609.600", "3.810", "0.150", "a;b"}, Column::Feet)}},
        DialectCase{"semicolon_one_scale_written_both_ways",
                    "Millimetres;Scale\n1000;1:87,1\n1000;1:87.1\n",
                    kSemicolonComma,
                    87.1,
                    {shownRow({"3.000", "3.370", "1000", "11.481", "0.452", ""}, Column::MM),
                     shownRow({"3.000", "3.370", "1000", "11.481", "0.452", ""}, Column::MM)}},
        DialectCase{"tab_with_a_decimal_comma",
                    "Feet\tInches\n1\t8,5\n",
                    kTabComma,
                    160,
                    {shownRow({"1", "8.5", "520.700", "3.254", "0.128", ""}, Column::Feet)}},
        DialectCase{"tab_with_a_period",
                    "Feet\tInches\n1\t8.5\n",
                    kTabPeriod,
                    160,
                    {shownRow({"1", "8.5", "520.700", "3.254", "0.128", ""}, Column::Feet)}},
        DialectCase{"tab_whole_numbers_take_a_period",
                    "Feet\tInches\n1\t8\n",
                    kTabPeriod,
                    160,
                    {shownRow({"1", "8", "508.000", "3.175", "0.125", ""}, Column::Feet)}},
        DialectCase{"tab_decimal_comma_shown_by_the_scale",
                    "Millimetres\tScale\n1000\t1:87,1\n",
                    kTabComma,
                    87.1,
                    {shownRow({"3.000", "3.370", "1000", "11.481", "0.452", ""}, Column::MM)}},
        DialectCase{"tab_decimal_comma_shown_by_a_converted_cell",
                    "Millimetres\tModel millimetres\tSource\n1000\t6,250\tMillimetres\n",
                    kTabComma,
                    160,
                    {shownRow({"3.000", "3.370", "1000", "6.250", "0.246", ""}, Column::MM)}},
        // What the window's Copy Sheet puts on the clipboard, pasted into a
        // file, where the decimal sign is a comma: every box filled, so the
        // feet and inches are the source.
        DialectCase{
            "copy_sheet_under_a_decimal_comma",
            "Feet\tInches\tmilimeters\tHO 1:87.1 milimeters\tHO 1:87.1 inches\tInformation\n"
            "0,000\t1,000\t25,4\t0,292\t0,011\tx\n",
            kTabComma,
            160,
            {shownRow({"0.000", "1.000", "25.400", "0.159", "0.006", "x"}, Column::Feet)}}));

// A German spreadsheet's export: a byte-order mark, CRLF, semicolons,
// decimal commas and German names. It opens, converts, and saves as the
// file Velmora writes in that dialect.
TEST(Dialect, AGermanExportOpensConvertsAndSavesInItsDialect) {
    const std::string exported =
        "\xEF\xBB\xBF"
        "Fuß;Zoll;Millimeter;Modell-Millimeter;Modell-Zoll;Bemerkung;Quelle;Maßstab\r\n"
        ";;304,8;;;Bahnsteig;Millimeter;1:87,1\r\n"
        "1;8,5;;;;\"Brücke; lang\";;1:87,1\r\n"
        ";;;;0,5;;Modell-Zoll;1:87,1\r\n";
    // The German names map onto the eight columns. Row 3 has no Source, so its first filled
    // length, feet 1 with inches 8,5, becomes the source: 20.5 in = 520.7 mm, and 520.7/87.1 =
    // 5.978 model mm. 0,5 model in at 1:87.1 is 12.7 × 87.1 = 1106.17 mm, that is 43.55 in or 3 ft
    // 7.55 in.
    const sheet::ReadResult read = sheet::readSheet(exported, "Gleisplan.csv", 160, kPlain);
    ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
    EXPECT_EQ(read.dialect, kSemicolonComma);
    EXPECT_EQ(read.sheet->ratio, 87.1);
    const std::vector<ShownRow> expected = {
        shownRow({"1.000", "0.000", "304.8", "3.499", "0.138", "Bahnsteig"}, Column::MM),
        shownRow({"1", "8.5", "520.700", "5.978", "0.235", "Brücke; lang"}, Column::Feet),
        shownRow({"3.000", "7.550", "1106.170", "12.700", "0.5", ""}, Column::NScaleI),
    };
    EXPECT_EQ(shownLines(*read.sheet), expected);

    // Written without headings, the header and Source cells take the English names while numbers
    // keep the semicolon and decimal comma. The note is quoted because it holds a semicolon. The
    // export's CRLF and byte-order mark are not reproduced.
    const std::string saved = sheet::writeSheet(*read.sheet, read.dialect);
    EXPECT_EQ(saved,
              "Feet;Inches;Millimetres;Model millimetres;Model inches;Information;Source;Scale\n"
              "1,000;0,000;304,8;3,499;0,138;Bahnsteig;Millimetres;1:87,1\n"
              "1;8,5;520,700;5,978;0,235;\"Brücke; lang\";Feet;1:87,1\n"
              "3,000;7,550;1106,170;12,700;0,5;;Model inches;1:87,1\n");
    const sheet::ReadResult again = sheet::readSheet(saved, "Gleisplan.csv", 160, kPlain);
    ASSERT_TRUE(again.sheet.has_value()) << message(again.fault);
    EXPECT_EQ(again.sheet, read.sheet);
    EXPECT_EQ(again.dialect, read.dialect);
}

// The bytes Velmora writes in each dialect: the separator between cells, a
// cell quoted only when it holds that separator (or a quote or a line
// break), and with a decimal comma every number written with it.
struct WriteDialectCase {
    const char* name;
    Dialect dialect;
    std::string bytes;
    // The dialect a reader detects in the written bytes. It differs from `dialect` only where the
    // writer cannot honour it.
    Dialect readBack;
};

class WriteDialectTest : public testing::TestWithParam<WriteDialectCase> {};

TEST_P(WriteDialectTest, WritesTheSeparatorAndTheDecimalSign) {
    // Three lines at 1:87.1 whose notes each hold one of the three separators, so every dialect
    // must quote exactly one of them. -0.5 model in is -12.7 × 87.1 = -1106.17 mm, shown as -3 ft
    // -7.550 in.
    const Sheet typed{{line({"", "", "25.4", "", "", "a,b"}, Column::MM),
                       line({"1", "8.5", "", "", "", "c;d"}, Column::Feet),
                       line({"", "", "", "", "-0.5", "e\tf"}, Column::NScaleI)},
                      87.1};
    const std::string written = sheet::writeSheet(typed, GetParam().dialect);
    EXPECT_EQ(written, GetParam().bytes);
    const sheet::ReadResult read = sheet::readSheet(written, "layout.csv", 160, kPlain);
    ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
    EXPECT_EQ(read.dialect, GetParam().readBack);
    // The sheet read back equals the one written: typed texts, sources, notes and ratio.
    EXPECT_EQ(read.sheet, typed);
}

// Numbers and the scale take the dialect's decimal sign, as in 1:87,1. Results are written with
// three decimals while typed texts keep their digits (25.4, 8.5, -0.5). Only the note holding the
// dialect's own separator is quoted.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteDialectTest,
    testing::Values(
        WriteDialectCase{
            "comma", kComma,
            "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n"
            "0.000,1.000,25.4,0.292,0.011,\"a,b\",Millimetres,1:87.1\n"
            "1,8.5,520.700,5.978,0.235,c;d,Feet,1:87.1\n"
            "-3.000,-7.550,-1106.170,-12.700,-0.5,e\tf,Model inches,1:87.1\n",
            kComma},
        // A comma cannot be the decimal sign beside commas between cells.
        WriteDialectCase{
            "comma_takes_no_decimal_comma",
            {',', true},
            "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n"
            "0.000,1.000,25.4,0.292,0.011,\"a,b\",Millimetres,1:87.1\n"
            "1,8.5,520.700,5.978,0.235,c;d,Feet,1:87.1\n"
            "-3.000,-7.550,-1106.170,-12.700,-0.5,e\tf,Model inches,1:87.1\n",
            kComma},
        WriteDialectCase{
            "semicolon_with_a_decimal_comma", kSemicolonComma,
            "Feet;Inches;Millimetres;Model millimetres;Model inches;Information;Source;Scale\n"
            "0,000;1,000;25,4;0,292;0,011;a,b;Millimetres;1:87,1\n"
            "1;8,5;520,700;5,978;0,235;\"c;d\";Feet;1:87,1\n"
            "-3,000;-7,550;-1106,170;-12,700;-0,5;e\tf;Model inches;1:87,1\n",
            kSemicolonComma},
        WriteDialectCase{
            "semicolon_with_a_period", kSemicolonPeriod,
            "Feet;Inches;Millimetres;Model millimetres;Model inches;Information;Source;Scale\n"
            "0.000;1.000;25.4;0.292;0.011;a,b;Millimetres;1:87.1\n"
            "1;8.5;520.700;5.978;0.235;\"c;d\";Feet;1:87.1\n"
            "-3.000;-7.550;-1106.170;-12.700;-0.5;e\tf;Model inches;1:87.1\n",
            kSemicolonPeriod},
        WriteDialectCase{
            "tab_with_a_decimal_comma", kTabComma,
            "Feet\tInches\tMillimetres\tModel millimetres\tModel "
            "inches\tInformation\tSource\tScale\n"
            "0,000\t1,000\t25,4\t0,292\t0,011\ta,b\tMillimetres\t1:87,1\n"
            "1\t8,5\t520,700\t5,978\t0,235\tc;d\tFeet\t1:87,1\n"
            "-3,000\t-7,550\t-1106,170\t-12,700\t-0,5\t\"e\tf\"\tModel inches\t1:87,1\n",
            kTabComma},
        WriteDialectCase{
            "tab_with_a_period", kTabPeriod,
            "Feet\tInches\tMillimetres\tModel millimetres\tModel "
            "inches\tInformation\tSource\tScale\n"
            "0.000\t1.000\t25.4\t0.292\t0.011\ta,b\tMillimetres\t1:87.1\n"
            "1\t8.5\t520.700\t5.978\t0.235\tc;d\tFeet\t1:87.1\n"
            "-3.000\t-7.550\t-1106.170\t-12.700\t-0.5\t\"e\tf\"\tModel inches\t1:87.1\n",
            kTabPeriod}));

// Typed under a decimal comma, a length is written with the dialect's sign:
// as typed, groups and all, where the file takes a decimal comma and reads it
// as the user does; without the groups elsewhere.
TEST(WriteSheet, TypedTextsTakeTheDialectsDecimalSign) {
    // Typed under kGerman, "1.016,5" is 1016.5 mm. That is 40.020 in, shown as 3 ft 4.020 in, and
    // 1016.5/160 = 6.353 model mm. The model-mm line "0,0" is zero in every box.
    const Sheet typed{{line({"", "", "1.016,5", "", "", ""}, Column::MM),
                       line({"", "", "", "0,0", "", ""}, Column::NScaleM)},
                      160,
                      kGerman};
    // Between semicolons with a decimal comma, typed texts go out exactly as typed, groups
    // included.
    EXPECT_EQ(sheet::writeSheet(typed, kSemicolonComma),
              "Feet;Inches;Millimetres;Model millimetres;Model inches;Information;Source;Scale\n"
              "3,000;4,020;1.016,5;6,353;0,250;;Millimetres;1:160\n"
              "0,000;0,000;0,000;0,0;0,000;;Model millimetres;1:160\n");
    // In the comma dialect, the same texts go out as the shortest plain text of their value:
    // 1016.5 and 0.
    EXPECT_EQ(sheet::writeSheet(typed, sheet::kCommaDialect),
              std::string(kHeader) + "3.000,4.020,1016.5,6.353,0.250,,Millimetres,1:160\n" +
                  "0.000,0.000,0.000,0,0.000,,Model millimetres,1:160\n");
}

// ---------------------------------------------------------------- column names

// Which of Velmora's columns the reader takes a header's name for, told by
// what a cell of "1:87.1" under it becomes: a length column finds it is no
// number and names itself, the note keeps it, Source refuses it, and Scale
// reads it.
std::string columnTakenFor(const std::string& name) {
    // A one-column file with the single cell 1:87.1. How the reader treats that cell reveals which
    // column the header name was taken for.
    const sheet::ReadResult read = sheet::readSheet(name + "\n1:87.1\n", "layout.csv", 160, kPlain);
    // For a not-a-number fault, args[0] is the English name of the length column.
    if (read.fault && read.fault->kind == Kind::NotANumber) return read.fault->args.at(0);
    if (read.fault && read.fault->kind == Kind::UnknownSource) return "Source";
    if (read.sheet && read.sheet->ratio == 87.1) return "Scale";
    if (read.sheet && read.sheet->lines.at(0).note == "1:87.1") return "Information";
    // Anything else, such as an unknown-column fault, returns the whole message, which the last
    // table row expects.
    return message(read.fault);
}

struct ColumnNameCase {
    const char* name;
    std::string header;
    std::string column;  // as Velmora writes it
};

class ColumnNameTest : public testing::TestWithParam<ColumnNameCase> {};

// A Source cell takes the names of the length's columns that a header takes.
TEST_P(ColumnNameTest, NamesTheColumnInTheHeaderAndTheSourceInASourceCell) {
    const std::string& column = GetParam().column;
    EXPECT_EQ(columnTakenFor(GetParam().header), column);
    // For a length column, the header text is also tried as a Source cell. The row fills all five
    // lengths so any named source has a value, and the cell is quoted so the name stays a single
    // cell. Information, Source and Scale match no length, so they skip this loop.
    for (const Column length : kNumericColumns) {
        if (sheet::columnName(length) != column) continue;
        const Sheet read =
            readOk("Feet,Inches,Millimetres,Model millimetres,Model inches,Source\n1,2,3,4,5,\"" +
                   GetParam().header + "\"\n");
        ASSERT_EQ(read.lines.size(), 1U);
        EXPECT_EQ(read.lines[0].source, length) << "as a Source cell";
    }
}

// Names match ignoring case and surrounding blanks, in English, German and French, with or without
// the eszett or accents, and in short forms such as ft, in and mm. The window's own headings also
// count: a scale's title or ratio before a unit makes the column a model length. Any other name
// stays unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, ColumnNameTest,
    testing::Values(
        ColumnNameCase{"feet", "Feet", "Feet"},
        ColumnNameCase{"feet_in_capitals_with_blanks", " FEET\t", "Feet"},
        ColumnNameCase{"ft", "ft", "Feet"}, ColumnNameCase{"german_feet", "Fuß", "Feet"},
        ColumnNameCase{"german_feet_without_eszett", "FUSS", "Feet"},
        ColumnNameCase{"french_feet", "Pieds", "Feet"},
        ColumnNameCase{"inches", "inches", "Inches"}, ColumnNameCase{"in", "in", "Inches"},
        ColumnNameCase{"german_inches", "Zoll", "Inches"},
        ColumnNameCase{"french_inches", "Pouces", "Inches"},
        ColumnNameCase{"millimetres", "Millimetres", "Millimetres"},
        ColumnNameCase{"american_millimeters", "Millimeters", "Millimetres"},
        ColumnNameCase{"mm", "MM", "Millimetres"},
        ColumnNameCase{"german_millimetres", "Millimeter", "Millimetres"},
        ColumnNameCase{"french_millimetres", "Millimètres", "Millimetres"},
        ColumnNameCase{"french_millimetres_in_capitals", "MILLIMÈTRES", "Millimetres"},
        ColumnNameCase{"copy_sheet_millimetres", "milimeters", "Millimetres"},
        ColumnNameCase{"model_millimetres", "model Millimetres", "Model millimetres"},
        ColumnNameCase{"american_model_millimeters", "Model millimeters", "Model millimetres"},
        ColumnNameCase{"model_mm", "Model mm", "Model millimetres"},
        ColumnNameCase{"german_model_millimetres", "Modell-Millimeter", "Model millimetres"},
        ColumnNameCase{"french_model_millimetres", "Millimètres modèle", "Model millimetres"},
        ColumnNameCase{"copy_sheet_n_scale_millimetres", "NScale milimeters", "Model millimetres"},
        ColumnNameCase{"copy_sheet_preset_millimetres", "HO 1:87.1 milimeters",
                       "Model millimetres"},
        ColumnNameCase{"copy_sheet_custom_ratio_millimetres", "1:87 milimeters",
                       "Model millimetres"},
        ColumnNameCase{"scale_title_before_millimeters", "Z 1:220 Millimeters",
                       "Model millimetres"},
        ColumnNameCase{"model_inches", "Model inches", "Model inches"},
        ColumnNameCase{"model_in", "model in", "Model inches"},
        ColumnNameCase{"german_model_inches", "Modell-Zoll", "Model inches"},
        ColumnNameCase{"french_model_inches", "Pouces modèle", "Model inches"},
        ColumnNameCase{"copy_sheet_n_scale_inches", "NScale inches", "Model inches"},
        ColumnNameCase{"copy_sheet_preset_inches", "HO 1:87.1 inches", "Model inches"},
        ColumnNameCase{"copy_sheet_custom_ratio_inches", "1:87 inches", "Model inches"},
        // Copy Sheet in German and French: the window's translated headings.
        ColumnNameCase{"german_copy_sheet_model_millimetres", "Spur N Millimeter",
                       "Model millimetres"},
        ColumnNameCase{"german_copy_sheet_model_inches", "Spur N Zoll", "Model inches"},
        ColumnNameCase{"french_copy_sheet_model_millimetres", "Échelle N millimètres",
                       "Model millimetres"},
        ColumnNameCase{"french_copy_sheet_model_inches", "1:45 pouces", "Model inches"},
        // The window's other headings in English, German and French: the
        // notes' caption and the names a screen reader gives the boxes.
        ColumnNameCase{"label_caption", "Label", "Information"},
        ColumnNameCase{"german_label_caption", "Bezeichnung", "Information"},
        ColumnNameCase{"french_label_caption", "Libellé", "Information"},
        ColumnNameCase{"french_label_caption_in_capitals", "LIBELLÉ", "Information"},
        ColumnNameCase{"german_model_millimetres_box", "Modellmillimeter", "Model millimetres"},
        ColumnNameCase{"german_model_inches_box", "Modellzoll", "Model inches"},
        ColumnNameCase{"french_model_millimetres_box", "millimètres à l'échelle",
                       "Model millimetres"},
        ColumnNameCase{"french_model_inches_box", "pouces à l'échelle", "Model inches"},
        ColumnNameCase{"model_millimetres_box_at_n", "N scale millimetres", "Model millimetres"},
        ColumnNameCase{"model_inches_box_at_n", "N scale inches", "Model inches"},
        ColumnNameCase{"german_model_millimetres_box_at_h0", "H0 Modellmillimeter",
                       "Model millimetres"},
        ColumnNameCase{"german_model_inches_box_at_n", "N Modellzoll", "Model inches"},
        ColumnNameCase{"french_model_millimetres_box_at_ho", "HO millimètres à l'échelle",
                       "Model millimetres"},
        ColumnNameCase{"french_model_inches_box_at_ho", "HO pouces à l'échelle", "Model inches"},
        ColumnNameCase{"information", "Information", "Information"},
        ColumnNameCase{"german_remark", "Bemerkung", "Information"},
        ColumnNameCase{"french_remark", "Remarque", "Information"},
        ColumnNameCase{"source", "Source", "Source"},
        ColumnNameCase{"german_source", "Quelle", "Source"},
        ColumnNameCase{"scale", "Scale", "Scale"},
        ColumnNameCase{"german_scale", "Maßstab", "Scale"},
        ColumnNameCase{"german_scale_without_eszett", "Massstab", "Scale"},
        ColumnNameCase{"french_scale", "Échelle", "Scale"},
        ColumnNameCase{"french_scale_in_small_letters", "échelle", "Scale"},
        ColumnNameCase{"french_scale_without_accent", "Echelle", "Scale"},
        ColumnNameCase{
            "an_unknown_name_stays_unknown", "Meters",
            "layout.csv:1: unknown column 'Meters'; expected Feet, Inches, Millimetres, Model "
            "millimetres, Model inches, Information, Source, Scale"}));

// ---------------------------------------------------------------- headings

// A German list saved back with the words it was read in: its header and
// its Source cells stay German, byte for byte.
TEST(Headings, AGermanFileSavedWithItsHeadingsKeepsItsWords) {
    // The header, the Source words and the numbers are already what the writer produces for this
    // sheet in this dialect. Saving with the headings that were read therefore gives the input
    // back exactly.
    const std::string german =
        "Fuß;Zoll;Millimeter;Modellmillimeter;Modellzoll;Bezeichnung;Quelle;Maßstab\n"
        "1,000;0,000;304,8;3,499;0,138;Bahnsteig;Millimeter;1:87,1\n"
        "1;8,5;520,700;5,978;0,235;\"Brücke; lang\";Fuß;1:87,1\n"
        "3,000;7,550;1106,170;12,700;0,5;;Modellzoll;1:87,1\n";
    // kGerman is the user's notation. The file's dialect and headings come back with the result.
    const sheet::ReadResult read = sheet::readSheet(german, "Gleisplan.csv", 160, kGerman);
    ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
    // headings.names holds each column's header text by column index (0 is Feet, 5 Information),
    // and headings.sources holds the file's Source word for each column (4 is Model inches).
    EXPECT_EQ(read.headings.names[0], "Fuß");
    EXPECT_EQ(read.headings.names[5], "Bezeichnung");
    EXPECT_EQ(read.headings.sources[4], "Modellzoll");
    EXPECT_EQ(sheet::writeSheet(*read.sheet, read.dialect, read.headings), german);
}

// The names a file lacks come from the headings it is completed by; a Source
// cell keeps its own word for a column where it differs from the header's.
TEST(Headings, MissingNamesAreCompletedAndSourcesKeepTheirWords) {
    // The header names five of the eight columns, using "mm" for Millimetres. The row's Source
    // word "Millimeter" differs from that header name.
    const sheet::ReadResult read = sheet::readSheet(
        "Fuß;Zoll;mm;Bezeichnung;Quelle\n;;5000;Wasserturm;Millimeter\n", "Calc.csv", 160, kGerman);
    ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
    EXPECT_EQ(read.sheet->lines.at(0).note, "Wasserturm");
    EXPECT_EQ(read.sheet->lines.at(0).source, Column::MM);
    sheet::Headings german;
    german.names = {"Fuß",        "Zoll",        "Millimeter", "Modellmillimeter",
                    "Modellzoll", "Bezeichnung", "Quelle",     "Maßstab"};
    // completedBy keeps the file's own names and takes the missing ones from `german`. So "mm"
    // stays, while Model millimetres, Model inches and Scale come out in German.
    const sheet::Headings headings = read.headings.completedBy(german);
    // 5000 mm at 1:160: 16 ft is 4876.8 mm, leaving 123.2 mm = 4.850 in. 5000/160 = 31.250 model
    // mm, and 31.25/25.4 = 1.230 model in. The Source cell keeps its own word, "Millimeter".
    EXPECT_EQ(sheet::writeSheet(*read.sheet, read.dialect, headings),
              "Fuß;Zoll;mm;Modellmillimeter;Modellzoll;Bezeichnung;Quelle;Maßstab\n"
              "16,000;4,850;5000;31,250;1,230;Wasserturm;Millimeter;1:160\n");
}

// A name that needs quotes in the file's dialect gets them, and reads back.
TEST(Headings, ANameWithTheSeparatorIsQuoted) {
    // Default Headings write the English names. Only the Information column's name is replaced, by
    // one that contains the comma separator.
    sheet::Headings headings;
    headings.names[5] = "Label, long";
    const Sheet typed{{line({"", "", "25.4", "", "", "x"}, Column::MM)}, 160};
    const std::string written = sheet::writeSheet(typed, sheet::kCommaDialect, headings);
    EXPECT_EQ(
        written.substr(0, written.find('\n')),
        "Feet,Inches,Millimetres,Model millimetres,Model inches,\"Label, long\",Source,Scale");
}

// ---------------------------------------------------------------- faults in English

struct FaultWordsCase {
    const char* name;
    sheet::Fault fault;
    const char* message;
};

class FaultWordsTest : public testing::TestWithParam<FaultWordsCase> {};

TEST_P(FaultWordsTest, SaysTheFaultInEnglish) {
    EXPECT_EQ(sheet::englishMessage(GetParam().fault), GetParam().message);
}

// The args carry the fault's words: errno for system faults, a file-kind word (folder, FIFO) for a
// non-regular file, a bound in MiB or in lines. systemReason(0) gives a reason worded as the
// input/output error, so a failure without errno still says something. A fault with fewer args
// than its wording needs prints the missing one as empty.
INSTANTIATE_TEST_SUITE_P(
    Table, FaultWordsTest,
    testing::Values(
        FaultWordsCase{"standard_output_names_no_file",
                       {Kind::StandardOutputNotWritten, "", 0, {}},
                       "standard output: cannot be written"},
        FaultWordsCase{"output_names_its_file_without_a_line",
                       {Kind::CannotBeWritten, "out.csv", 0, {std::to_string(EACCES)}},
                       "out.csv: cannot be written (Permission denied)"},
        FaultWordsCase{"a_file_of_no_name",
                       {Kind::CannotBeOpened, "", 0, {std::to_string(ENOENT)}},
                       ": cannot be opened (No such file or directory)"},
        FaultWordsCase{"spool_not_made",
                       {Kind::SpoolNotMade, "in.csv", 0, {std::to_string(ENOSPC)}},
                       "a temporary file for the rows before the first scale cannot be made (No "
                       "space left on device)"},
        FaultWordsCase{"spool_not_kept",
                       {Kind::SpoolNotKept, "", 0, {std::to_string(EIO)}},
                       "the rows before the first scale cannot be kept (Input/output error)"},
        FaultWordsCase{"output_not_a_regular_file",
                       {Kind::CannotBeWritten, "out.csv", 0, {"folder"}},
                       "out.csv: cannot be written (not a regular file (a folder))"},
        FaultWordsCase{"a_save_into_a_fifo",
                       {Kind::NotARegularFile, "layout.csv", 0, {"FIFO"}},
                       "layout.csv: not a regular file (a FIFO)"},
        FaultWordsCase{"a_save_on_a_full_disk",
                       {Kind::SystemError, "layout.csv", 0, {std::to_string(ENOSPC)}},
                       "layout.csv: No space left on device"},
        FaultWordsCase{"no_errno_counts_as_an_input_output_error",
                       {Kind::SpoolNotKept, "", 0, {sheet::systemReason(0)}},
                       "the rows before the first scale cannot be kept (Input/output error)"},
        FaultWordsCase{
            "cannot_be_read", {Kind::CannotBeRead, "in.csv", 3, {}}, "in.csv:3: cannot be read"},
        FaultWordsCase{"record_too_long",
                       {Kind::RecordTooLong, "in.csv", 7, {"1"}},
                       "in.csv:7: a record of more than 1 MiB starts here; is this a sheet file?"},
        FaultWordsCase{"sheet_too_large",
                       {Kind::SheetTooLarge, "in.csv", 66, {"64"}},
                       "in.csv:66: the lines up to here hold more than 64 MiB of text; is this a "
                       "sheet file?"},
        FaultWordsCase{"too_many_lines",
                       {Kind::TooManyLines, "layout.csv", 32769, {"32767"}},
                       "layout.csv:32769: more than 32767 lines; a sheet holds at most 32767"},
        FaultWordsCase{"a_missing_arg_reads_empty",
                       {Kind::NotANumber, "a.csv", 2, {"Feet"}},
                       "a.csv:2: Feet is , not a number"}));

TEST_F(LineBoundTest, TheFaultOfOneLineTooManyNamesTheBound) {
    const sheet::ReadResult result =
        sheet::readSheet(fileOf(sheet::kMaxLines + 1), "layout.csv", 160, kPlain);
    EXPECT_EQ(result.fault, (sheet::Fault{Kind::TooManyLines, "layout.csv", 32769, {"32767"}}));
}

// ---------------------------------------------------------------- files and blocks

class SheetFileTest : public testing::Test {
protected:
    // Two draws from random_device name a folder under the system temporary directory, so repeated
    // or concurrent runs do not share files.
    void SetUp() override {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-sheet-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(dir_);
    }
    // Removes the folder and everything a test left in it, FIFOs included.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path(const char* name) const { return dir_ / name; }
    // The names in the directory, so that a test sees stray temporaries.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // Sorted, so a test compares with a fixed vector, and any leftover temporary from saving
        // or converting shows up as an extra name.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

// The file reader fills its buffer in blocks of 1 MiB; whatever stands on the
// seam (a UTF-8 sequence, a doubled quote, a CRLF, a byte-order mark's
// neighbours) reads as it does from memory.
TEST_F(SheetFileTest, ReadsAcrossTheSeamsOfItsBlocksAsFromMemory) {
    // With `shift` s, the run of x ends s bytes before the 1 MiB mark, so the first block ends s
    // bytes into the 30 bytes that follow. Those bytes are a closing quote, ",1", CRLF, then the
    // tail's quotes, multi-byte sequences and line ends. Shifts 0 to 23 put the seam before each
    // of the first 24 of them.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    const std::string tail = "\"caf\xC3\xA9 \"\"\xE2\x82\xAC\"\"\r\n\",12\r\n,\r\n";
    for (std::size_t shift = 0; shift < 24; ++shift) {
        std::string bytes = "\xEF\xBB\xBFInformation,Millimetres\r\n\"";
        bytes.append(kBlock - bytes.size() - shift, 'x');
        bytes += "\",1\r\n";
        bytes += tail;
        const auto file = path("seam.csv");
        spit(file, bytes);
        // The same bytes are read from the file and from memory under the same name. The sheets
        // must be equal, and faults would name the same file.
        const sheet::ReadResult fromFile = sheet::readSheetFile(file.string(), 160, kPlain);
        const sheet::ReadResult fromMemory = sheet::readSheet(bytes, file.string(), 160, kPlain);
        ASSERT_TRUE(fromFile.sheet.has_value()) << message(fromFile.fault);
        EXPECT_EQ(fromFile.sheet, fromMemory.sheet) << "shift " << shift;
        EXPECT_EQ(fromFile.sheet->lines[1].note, "caf\xC3\xA9 \"\xE2\x82\xAC\"\r\n")
            << "shift " << shift;
    }
}

// A missing file gives a CannotBeOpened fault with ENOENT as its arg and no line number.
TEST_F(SheetFileTest, AMissingFileSaysSo) {
    const std::string missing = path("missing.csv").string();
    const sheet::ReadResult result = sheet::readSheetFile(missing, 160, kPlain);
    EXPECT_FALSE(result.sheet.has_value());
    EXPECT_EQ(message(result.fault), missing + ": cannot be opened (No such file or directory)");
    EXPECT_EQ(result.fault,
              (sheet::Fault{Kind::CannotBeOpened, missing, 0, {std::to_string(ENOENT)}}));
}

// What an attacker hands the window's Open instead of a sheet: each is refused
// by a fresh process (read_sheet_probe) whose address space is limited to
// 1 GiB, its peak memory (getrusage) under 64 MiB; what is no file at all, or
// a file of gigabytes, within 2 s. (The time a long record takes is the
// benchmarks' to watch: it varies with the build.)
// AddressSanitizer reserves terabytes of address space for its shadow and
// keeps freed memory in quarantine: under it an address-space limit stops
// the program before it starts, and its peak memory says nothing about ours.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
// Without the GCC macro or Clang's __has_feature, no sanitizer is assumed.
constexpr bool kAddressSanitizer = false;
#endif

struct HostileCase {
    const char* name;
    // Makes the file in the folder given and gives its path.
    std::function<std::string(const std::filesystem::path&)> make;
    sheet::Fault::Kind kind;
    std::vector<std::string> args;
    int seconds = 2;  // the time it may take before it counts as hanging
};

// The fixture supplies the temporary folder each case builds its file in, and the parameter
// interface supplies the case.
class HostileFileTest : public SheetFileTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFileTest, IsRefusedAtOnceInBoundedMemory) {
    const std::string file = GetParam().make(dir_);
    ASSERT_FALSE(file.empty());
    // The test keeps output[0], the read end. output[1] becomes the child's standard output.
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child, the address space is capped at 1 GiB, soft and hard. The probe then runs on
    // the file with its standard output on the pipe. If exec fails, _exit(127) leaves without
    // running the test's destructors, and the status check below fails.
    if (child == 0) {
        const rlimit space{rlim_t{1} << 30, rlim_t{1} << 30};
        if (!kAddressSanitizer) ::setrlimit(RLIMIT_AS, &space);
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::execl(VELMORA_READ_PROBE, VELMORA_READ_PROBE, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    // The parent has just closed its write end, so the read loop below ends once the child's copy
    // closes at exit.
    int status = 0;
    pid_t ended = 0;
    // Polls every 5 ms until the child ends or the case's seconds run out. A child still running
    // is killed with SIGKILL and reaped, and the case fails as hanging.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(GetParam().seconds);
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(output[0]);
        FAIL() << "still reading after " << GetParam().seconds << " s";
    }
    // Collects everything the probe wrote: its peak memory in KiB on the first line, then the
    // fault kind as an integer, then each arg, one per line.
    std::string said;
    char block[256];
    for (ssize_t got; (got = ::read(output[0], block, sizeof block)) > 0;)
        said.append(block, static_cast<std::size_t>(got));
    ::close(output[0]);
    // The probe must exit normally with status 0. A signal, an abort, or exec's 127 fails here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::size_t peakEnd = said.find('\n');
    ASSERT_NE(peakEnd, std::string::npos) << said;
    const long peakKiB = std::stol(said.substr(0, peakEnd));
    // Builds the lines expected after the peak: kind 3 with args {"FIFO"}, for example, gives
    // "3\nFIFO\n".
    std::string expected = std::to_string(static_cast<int>(GetParam().kind)) + "\n";
    for (const std::string& arg : GetParam().args) expected += arg + "\n";
    EXPECT_EQ(said.substr(peakEnd + 1), expected);
    // The peak must stay under 64 × 1024 = 65536 KiB. This is checked only without
    // AddressSanitizer, whose own shadow and quarantine would dominate the figure.
    if (!kAddressSanitizer) {
        EXPECT_LT(peakKiB, 64L * 1024) << "peak KiB";
    }
}

// Each case makes its file in the test's folder and returns the path, or an empty path if it
// cannot, which fails the test. A device, a FIFO without a writer and a folder must be refused by
// their kind. The other files are regular, but too large in a record or in total.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileFileTest,
    testing::Values(HostileCase{"dev_zero",
                                [](const auto&) { return std::string("/dev/zero"); },
                                Kind::CannotBeOpened,
                                {"device"}},
                    HostileCase{"fifo_without_a_writer",
                                [](const std::filesystem::path& dir) {
                                    // mkfifo fails if the name already exists. The empty path then
                                    // fails the test at its ASSERT_FALSE.
                                    const std::string fifo = (dir / "list.csv").string();
                                    return ::mkfifo(fifo.c_str(), 0600) == 0 ? fifo : std::string();
                                },
                                Kind::CannotBeOpened,
                                {"FIFO"}},
                    HostileCase{"folder",
                                [](const std::filesystem::path& dir) {
                                    // A folder given a sheet's name must be refused as a folder,
                                    // not read.
                                    std::filesystem::create_directory(dir / "list.csv");
                                    return (dir / "list.csv").string();
                                },
                                Kind::CannotBeOpened,
                                {"folder"}},
                    HostileCase{"sparse_2_gib",
                                [](const std::filesystem::path& dir) {
                                    // Grows an empty file to 2 GiB by resizing alone, with no
                                    // bytes written. The added part reads as zero bytes with no
                                    // line end, so the first record passes 1 MiB.
                                    const auto file = dir / "sparse.csv";
                                    spit(file, "");
                                    std::filesystem::resize_file(file, std::uintmax_t{2} << 30);
                                    return file.string();
                                },
                                Kind::RecordTooLong,
                                {"1"}},
                    // Every record within bounds, the lines together beyond
                    // what a sheet may keep.
                    HostileCase{"notes_of_just_under_1_mib_each",
                                [](const std::filesystem::path& dir) {
                                    // Each note is 16 bytes short of 1 MiB, so with its line end
                                    // every record stays under the 1 MiB record bound. Twenty of
                                    // them make about 20 MiB, past the 16 MiB the expected fault
                                    // names.
                                    const std::string note((std::size_t{1} << 20) - 16, 'n');
                                    std::string bytes = "Information\n";
                                    for (int line = 0; line < 20; ++line) bytes += note + "\n";
                                    spit(dir / "notes.csv", bytes);
                                    return (dir / "notes.csv").string();
                                },
                                Kind::SheetTooLarge,
                                {"16"},
                                60},
                    HostileCase{"first_record_of_more_than_1_mib_of_commas",
                                [](const std::filesystem::path& dir) {
                                    // 1 MiB + 1 commas and no line end, so the first record passes
                                    // 1 MiB before it ends.
                                    spit(dir / "commas.csv",
                                         std::string((std::size_t{1} << 20) + 1, ','));
                                    return (dir / "commas.csv").string();
                                },
                                Kind::RecordTooLong,
                                {"1"},
                                60},
                    HostileCase{"header_just_under_1_mib_of_commas",
                                [](const std::filesystem::path& dir) {
                                    // One byte short of 1 MiB of commas, then a line end. This is
                                    // within the record bound, so the header is parsed, and its
                                    // first name, empty, is the fault.
                                    spit(dir / "commas.csv",
                                         std::string((std::size_t{1} << 20) - 1, ',') + "\n");
                                    return (dir / "commas.csv").string();
                                },
                                Kind::UnnamedColumn,
                                {"1"},
                                60},
                    HostileCase{"header_just_under_1_mib_of_quoted_cells",
                                [](const std::filesystem::path& dir) {
                                    // Each cell is a quoted empty string followed by x, which
                                    // reads as x. The loop adds 4 bytes until 1 MiB - 4 is
                                    // reached, so with its line end the header is 1 MiB - 3 bytes.
                                    // Its first name, x, is an unknown column.
                                    std::string header;
                                    while (header.size() + 4 < (std::size_t{1} << 20))
                                        header += "\"\"x,";
                                    spit(dir / "quoted.csv", header + "\n");
                                    return (dir / "quoted.csv").string();
                                },
                                Kind::UnknownColumn,
                                {"'x'"}}));

// Numbers as German and French spreadsheets write them: where a file's numbers
// take a decimal comma, a point groups thousands in threes; a number that
// reads both ways in a file with no decimal comma to settle it reads as the
// user's numbers do: with a period where they take one, and otherwise it is
// an error that names its row and both readings. Each file is read by the
// window's reader and converted by the batch's, which agree.
struct SpreadsheetNumberCase {
    const char* name;
    std::string bytes;
    std::string typed;       // the first line's typed text in the plain notation, or
    std::string fault;       // the whole message
    bool commaUser = false;  // the user's numbers take a decimal comma
};

class SpreadsheetNumberTest : public SheetFileTest,
                              public testing::WithParamInterface<SpreadsheetNumberCase> {};

TEST_P(SpreadsheetNumberTest, ReadsAsTheSpreadsheetMeantOrSaysWhyNot) {
    // The user's notation, German or plain, only decides numbers that read both ways when nothing
    // in the file settles them.
    const bool comma = GetParam().commaUser;
    const sheet::ReadResult read =
        sheet::readSheet(GetParam().bytes, "layout.csv", 160, comma ? kGerman : kPlain);
    EXPECT_EQ(message(read.fault), GetParam().fault);
    if (GetParam().fault.empty()) {
        ASSERT_TRUE(read.sheet.has_value());
        EXPECT_EQ(read.sheet->lines.at(0).typed, GetParam().typed);
    }

    // The same bytes go through convertFile from a real file, whose fault message starts with that
    // file's path instead of layout.csv.
    const auto input = path("layout.csv");
    spit(input, GetParam().bytes);
    std::ostringstream converted;
    const sheet::ConvertResult result =
        sheet::convertFile(input.string(), std::nullopt, 160, converted, std::nullopt, comma);
    if (GetParam().fault.empty()) {
        ASSERT_EQ(result.status, 0) << message(result.fault);
        // The output is the file Save writes, or else (a grouped "24.350,50"
        // kept as the file writes it) reads back as the same sheet.
        if (converted.str() != sheet::writeSheet(*read.sheet, read.dialect)) {
            // Otherwise the output, read in the user's notation, must give the same lines and
            // dialect.
            const sheet::ReadResult again =
                sheet::readSheet(converted.str(), "out.csv", 160, comma ? kGerman : kPlain);
            ASSERT_TRUE(again.sheet) << message(again.fault);
            EXPECT_EQ(again.sheet->lines, read.sheet->lines);
            EXPECT_EQ(again.dialect, read.dialect);
        }
    } else {
        EXPECT_EQ(result.status, sheet::kConvertFailed);
        // "layout.csv" is 10 characters long, so substr(10) keeps ":2: ..." and the real input
        // path goes before it.
        EXPECT_EQ(message(result.fault), input.string() + GetParam().fault.substr(10));
        // A failed conversion writes nothing to the stream.
        EXPECT_EQ(converted.str(), "");
    }
}

// Between semicolons or tabs, a point followed by groups of exactly three digits is a thousands
// group when the file has a decimal comma anywhere, before or after. With no decimal comma in the
// file, "1.250" reads as 1.25 or 1250: an error for a user of decimal commas, a period for a user
// of periods. A point not followed by three digits, or after a lone 0, is a decimal point. Spaces
// of any of the three kinds group only in threes.
INSTANTIATE_TEST_SUITE_P(
    Table, SpreadsheetNumberTest,
    testing::Values(
        SpreadsheetNumberCase{"thousands_point_and_decimal_comma",
                              "Millimetres;Information\n24.350,50;x\n", "24350.50", ""},
        SpreadsheetNumberCase{"thousands_point_settled_by_a_later_decimal_comma",
                              "Millimetres;Information\n1.250;x\n2,5;y\n", "1250", ""},
        SpreadsheetNumberCase{"thousands_point_settled_by_an_earlier_decimal_comma",
                              "Millimetres;Information\n2,5;y\n1.250;x\n", "2.5", ""},
        SpreadsheetNumberCase{
            "either_reading_without_a_decimal_comma", "Millimetres;Information\n1.250;x\n", "",
            "layout.csv:2: Millimetres is '1.250', either 1.25 or 1250; no number in the file has "
            "a decimal comma to tell which",
            true},
        SpreadsheetNumberCase{
            "either_reading_in_a_tab_file_named_at_its_row", "Feet\tInches\n1\t2.5\n1\t1.000\n", "",
            "layout.csv:3: Inches is '1.000', either 1 or 1000; no number in the file has a "
            "decimal comma to tell which",
            true},
        SpreadsheetNumberCase{"either_reading_is_a_period_for_a_user_of_periods",
                              "Feet\tInformation\n3.000\tx\n", "3.000", ""},
        SpreadsheetNumberCase{"either_reading_between_semicolons_for_a_user_of_periods",
                              "Millimetres;Information\n1.250;x\n", "1.250", ""},
        SpreadsheetNumberCase{"a_period_user_s_either_reading_settled_by_a_later_comma",
                              "Millimetres\tInformation\n3.000\tx\n2,5\ty\n", "3000", ""},
        SpreadsheetNumberCase{"a_period_user_s_either_reading_after_a_period",
                              "Feet\tInches\n1\t2.5\n1\t1.000\n", "1", ""},
        SpreadsheetNumberCase{"a_decimal_point_that_groups_nothing",
                              "Millimetres;Information\n1.25;x\n", "1.25", ""},
        SpreadsheetNumberCase{"a_decimal_point_in_a_decimal_comma_file",
                              "Millimetres;Information\n1.25;x\n3,5;y\n", "1.25", ""},
        SpreadsheetNumberCase{"thousands_after_a_no_break_space",
                              "Millimetres;Information\n12\u00A0500,5;x\n", "12500.5", ""},
        SpreadsheetNumberCase{"thousands_after_a_narrow_no_break_space",
                              "Millimetres;Information\n12\u202F500,5;x\n", "12500.5", ""},
        SpreadsheetNumberCase{"thousands_after_a_plain_space",
                              "Millimetres\tInformation\n-1 234 567,25\tx\n", "-1234567.25", ""},
        SpreadsheetNumberCase{"a_space_that_groups_two_digits",
                              "Millimetres;Information\n12\u00A050,5;x\n", "",
                              "layout.csv:2: Millimetres is '12\u00A050,5', not a number"},
        SpreadsheetNumberCase{"millions_with_a_decimal_comma",
                              "Millimetres;Information\n1.234.567,8;x\n", "1234567.8", ""},
        SpreadsheetNumberCase{"millions_without_a_decimal_comma",
                              "Millimetres;Information\n-1.234.567;x\n", "-1234567", ""},
        SpreadsheetNumberCase{"a_group_of_two_digits", "Millimetres;Information\n1.23.4;x\n", "",
                              "layout.csv:2: Millimetres is '1.23.4', not a number"},
        SpreadsheetNumberCase{"a_group_after_the_decimal_comma",
                              "Millimetres;Information\n1,234.567;x\n", "",
                              "layout.csv:2: Millimetres is '1,234.567', not a number"},
        SpreadsheetNumberCase{"a_leading_zero_is_a_decimal_point",
                              "Millimetres;Information\n0.250;x\n", "0.250", ""},
        SpreadsheetNumberCase{"a_comma_file_takes_periods_as_ever",
                              "Millimetres,Information\n1.250,x\n", "1.250", ""}));

// Where numbers take a period between semicolons or tabs, a typed "1.250"
// would come back as a question: it is written as "1.2500", the same double.
TEST(WriteSheet, ATypedNumberIsNeverWrittenAmbiguous) {
    // Line fields in order are source, typed text, partner and note: millimetres typed 1.250 with
    // note x, and inches 1.000 beside feet 2.
    Sheet typed;
    typed.lines.push_back(Line{Column::MM, "1.250", "", "x"});
    typed.lines.push_back(Line{Column::Inches, "1.000", "2", ""});
    for (const Dialect dialect : {kSemicolonPeriod, kTabPeriod}) {
        const std::string written = sheet::writeSheet(typed, dialect);
        const sheet::ReadResult read = sheet::readSheet(written, "layout.csv", 160, kPlain);
        ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
        EXPECT_EQ(read.dialect, dialect);
        // A fourth decimal place keeps the value but breaks the three-digit group, so "1.2500" can
        // only read with a decimal point.
        EXPECT_EQ(read.sheet->lines.at(0).typed, "1.2500");
        EXPECT_EQ(read.sheet->lines.at(1).typed, "1.0000");
        EXPECT_EQ(sheet::writeSheet(*read.sheet, dialect), written);
        EXPECT_EQ(read.sheet->lines.at(1).partner, "2");
    }
}

// A reading told to stop gives neither a sheet nor a fault; one left alone
// counts every byte it read.
TEST_F(SheetFileTest, AReadingStopsWhenToldAndCountsItsBytes) {
    // 5000 rows make a file whose exact size the byte count must match.
    std::string bytes = "Millimetres,Information\n";
    for (int i = 0; i < 5000; ++i) bytes += std::to_string(i) + ",a wagon\n";
    spit(path("long.csv"), bytes);
    // stop is set before the read starts. The reader gives neither a sheet nor a fault, so a
    // caller cannot take a stopped read for an error.
    sheet::ReadControl stopped;
    stopped.stop = true;
    const sheet::ReadResult none =
        sheet::readSheetFile(path("long.csv").string(), 160, kPlain, sheet::kMaxLines, &stopped);
    EXPECT_FALSE(none.sheet.has_value());
    EXPECT_FALSE(none.fault.has_value());
    // A fresh control left alone: bytesRead ends at the size of the whole file.
    sheet::ReadControl counted;
    const sheet::ReadResult read =
        sheet::readSheetFile(path("long.csv").string(), 160, kPlain, sheet::kMaxLines, &counted);
    ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
    EXPECT_EQ(read.sheet->lines.size(), 5000u);
    EXPECT_EQ(counted.bytesRead.load(), bytes.size());
}

// The old content is replaced by exactly what writeSheet gives. The folder ends with only the
// file, so saving left nothing beside it.
TEST_F(SheetFileTest, SavingReplacesTheFileAndLeavesNoTemporary) {
    const auto file = path("layout.csv");
    spit(file, "old");
    Sheet saved{{line({"", "", "25.4", "", "", "x"}, Column::MM)}, 160};
    EXPECT_EQ(sheet::saveSheetFile(file.string(), saved, sheet::kCommaDialect), std::nullopt);
    EXPECT_EQ(slurp(file), sheet::writeSheet(saved, sheet::kCommaDialect));
    EXPECT_EQ(entries(), std::vector<std::string>{"layout.csv"});
}

// A missing parent folder gives a SystemError with ENOENT, and nothing appears in the test folder.
TEST_F(SheetFileTest, SavingIntoAMissingDirectoryFailsAndCreatesNothing) {
    const std::string file = (dir_ / "no" / "layout.csv").string();
    EXPECT_EQ(sheet::saveSheetFile(file, Sheet{}, sheet::kCommaDialect),
              (sheet::Fault{Kind::SystemError, file, 0, {std::to_string(ENOENT)}}));
    EXPECT_TRUE(entries().empty());
}

// ---------------------------------------------------------------- writing

TEST(WriteSheet, WritesEightColumnsTheScaleOnEveryRowAndNoTrailingBlankLines) {
    // The leading blank line is kept as a row holding only the scale, and the two blank lines at
    // the end are dropped. 1 ft 8 in = 508 mm, which at 1:87.1 is 5.832 model mm and 0.230 model
    // in. The note holds a comma and quotes, so it is quoted with its quotes doubled.
    Sheet written{{
                      line({"", "", "", "", "", ""}),
                      line({"1", "8", "", "", "", "Bridge, \"long\""}, Column::Feet),
                      line({"", "", "", "", "", ""}),
                      line({"", "", "", "", "", "two\nlines"}),
                      line({"", "", "", "", "", ""}),
                      line({"", "", "", "", "", ""}),
                  },
                  87.1};
    EXPECT_EQ(sheet::writeSheet(written, sheet::kCommaDialect),
              "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n"
              ",,,,,,,1:87.1\n"
              "1,8,508.000,5.832,0.230,\"Bridge, \"\"long\"\"\",Feet,1:87.1\n"
              ",,,,,,,1:87.1\n"
              ",,,,,\"two\nlines\",,1:87.1\n");
}

TEST(WriteSheet, AnEmptySheetIsItsHeader) {
    // Lines with nothing in them add no rows, so the text is the header alone.
    EXPECT_EQ(sheet::writeSheet(Sheet{{line({}), line({})}, 160}, sheet::kCommaDialect), kHeader);
}

TEST(WriteSheet, ResultsAreWrittenFromTheSourceNotAsTheLineHoldsThem) {
    // The line holds 9 in every result box. The writer recomputes from the 25.4 mm source at
    // 1:160, so only 25.4 survives.
    Sheet stale{{line({"9", "9", "25.4", "9", "9", ""}, Column::MM)}, 160};
    EXPECT_EQ(sheet::writeSheet(stale, sheet::kCommaDialect),
              std::string(kHeader) + "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n");
}

TEST(WriteSheet, TypedTextsAreWrittenInThePlainNotation) {
    // Under kGerman, feet "1.000" is 1000 and inches "2,5" is 2.5: 12002.5 in = 304863.5 mm, and
    // 1905.397 model mm at 1:160. The typed texts go out plain (1000, 2.5). Model inches typed
    // "0.5" gives 0 in every box and goes out as 0.
    Sheet typed{{line({"1.000", "2,5", "", "", "", ""}, Column::Inches),
                 line({"", "", "25,4", "", "", ""}, Column::MM),
                 line({"", "", "", "", "0.5", ""}, Column::NScaleI)},
                160,
                kGerman};
    EXPECT_EQ(sheet::writeSheet(typed, sheet::kCommaDialect),
              std::string(kHeader) + "1000,2.5,304863.500,1905.397,75.016,,Inches,1:160\n" +
                  "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n" +
                  "0.000,0.000,0.000,0.000,0,,Model inches,1:160\n");
}

// write(read(write(sheet))) gives the same bytes as write(sheet), here for a
// sheet with every kind of line, typed under a decimal comma.
TEST(WriteSheet, RoundTripGivesTheSameBytes) {
    // French notation: a decimal comma, with narrow no-break spaces grouping thousands.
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
                      20.3,
                      french};
    // Every line must be one a reader would take back, or the round trip below would mean nothing.
    ASSERT_EQ(sheet::unwritableFault(typed), std::nullopt);
    // In the comma dialect the French texts go out plain: "25,4" as 25.4 and "1 905" as 1905.
    const std::string first = sheet::writeSheet(typed, sheet::kCommaDialect);
    const sheet::ReadResult read = sheet::readSheet(first, "layout.csv", 160, kPlain);
    ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
    EXPECT_EQ(read.sheet->ratio, 20.3);
    EXPECT_EQ(read.sheet->lines.size(), 7U)
        << "the emptied line and the blank one after the note are not written";
    // Writing what was read gives the first bytes again.
    EXPECT_EQ(sheet::writeSheet(*read.sheet, sheet::kCommaDialect), first);
    // And the sheet read is the sheet written, texts for texts.
    EXPECT_EQ(sheet::readSheet(sheet::writeSheet(*read.sheet, sheet::kCommaDialect), "layout.csv",
                               160, kPlain)
                  .sheet,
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
    const Sheet typed{
        {line({"", "", "", "", "", "first"}), GetParam().line}, GetParam().ratio, kGerman};
    const std::optional<sheet::Fault> fault = sheet::unwritableFault(typed);
    EXPECT_EQ(fault ? "line " + std::to_string(fault->line) + ": " + sheet::englishWhat(*fault)
                    : std::string(),
              GetParam().why);
}

// Under kGerman, "1.000,5" is a number and writes, while "25.4" and fractions are not numbers.
// 1e400 overflows as typed. 1e304 model mm is 1.6e306 mm at 1:160, within range, but 1e309 at
// 1:100000, beyond it. A source with no text, or an empty feet box beside inches, still writes.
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

// A source column with no text leaves the line without a length. The first line writes its note
// alone, with an empty Source, and the second, empty in every box, is dropped as a trailing blank.
TEST(WriteSheet, AnEmptiedSourceIsALineWithoutALength) {
    const Sheet typed{{line({"", "", "", "", "", "kept note"}, Column::MM),
                       line({"", "", "", "", "", ""}, Column::NScaleI)},
                      160};
    const std::string written = sheet::writeSheet(typed, sheet::kCommaDialect);
    EXPECT_EQ(written, std::string(kHeader) + ",,,,,kept note,,1:160\n");
    const Sheet read = readOk(written);
    ASSERT_EQ(read.lines.size(), 1U);
    EXPECT_EQ(read.lines[0].source, std::nullopt);
    EXPECT_EQ(read.lines[0].note, "kept note");
}

// The feet text "12 ft" is no number, so saving returns the same fault unwritableFault gives,
// leaves "old" in the file and adds no temporary. The fault's args are the column name and the
// quoted text, and it names the Feet field.
TEST_F(SheetFileTest, ALineThatIsNotANumberIsNotSaved) {
    const auto file = path("layout.csv");
    spit(file, "old");
    const Sheet typed{{line({"12 ft", "", "", "", "", ""}, Column::Feet)}, 160};
    EXPECT_EQ(sheet::saveSheetFile(file.string(), typed, sheet::kCommaDialect),
              sheet::unwritableFault(typed));
    EXPECT_EQ(sheet::unwritableFault(typed),
              (sheet::Fault{Kind::NotANumber, "", 1, {"Feet", "'12 ft'"}, sheet::Field::Feet}));
    EXPECT_EQ(slurp(file), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"layout.csv"});
}

// A German sheet keeps its notation through its file: written, read back
// into the same notation and written again, it gives the same bytes, and the
// lines read are the lines written.
TEST(WriteSheet, AGermanSheetReadBackGivesTheSameBytes) {
    // Written in the comma dialect and between semicolons with a decimal comma, then read with
    // kGerman as the user's notation. The sheet takes kGerman as its notation, so its typed texts
    // come back as that user types them, and writing them again reproduces the bytes.
    const Sheet typed{{line({"", "", "1.016,5", "", "", "a;b"}, Column::MM),
                       line({"1", "8,5", "", "", "", ""}, Column::Feet),
                       line({"", "", "", "12,3", "", ""}, Column::NScaleM),
                       line({"", "", "", "", "-0,5", ""}, Column::NScaleI)},
                      87.1,
                      kGerman};
    for (const Dialect dialect : {sheet::kCommaDialect, kSemicolonComma}) {
        const std::string written = sheet::writeSheet(typed, dialect);
        const sheet::ReadResult read = sheet::readSheet(written, "Gleisplan.csv", 160, kGerman);
        ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
        EXPECT_EQ(read.sheet->notation, kGerman);
        EXPECT_EQ(read.sheet->lines[1].partner, "8,5") << "typed texts are in the sheet's notation";
        EXPECT_EQ(sheet::writeSheet(*read.sheet, read.dialect), written);
    }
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
    // A text that reads the same in plain notation as in the user's is kept as it stands.
    // Otherwise the value it has in the user's notation is written as its shortest plain text. A
    // text that reads as no number stays as it is.
    EXPECT_EQ(sheet::portableNumber(GetParam().typed, GetParam().format), GetParam().written);
}

const measure::NumberFormat kEnglish{".", ","};
const measure::NumberFormat kFrench{",", "\u202F"};

// "1.5" under kGerman has another value than in plain, so the value kGerman reads, 0, is written.
// "1.000e400" is infinite either way and stays. "1.000,5e400" is infinite only under kGerman and
// goes out as 1e999, a plain text that is also infinite.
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
                    PortableCase{"zero_with_a_decimal_comma", "0,0", kGerman, "0"},
                    PortableCase{"unreadable_stays", "12 ft", kGerman, "12 ft"},
                    PortableCase{"empty_stays", "", kGerman, ""},
                    PortableCase{"period_unreadable_in_german_reads_zero", "1.5", kGerman, "0"},
                    PortableCase{"infinity_reading_alike_stays", "1.000e400", kGerman, "1.000e400"},
                    PortableCase{"infinity", "1.000,5e400", kGerman, "1e999"},
                    PortableCase{"negative_infinity", "-1,5e400", kGerman, "-1e999"}));

// Each German text and its portable form must read to the same double, so the shortest text loses
// no digits, even for 3,14159265358979.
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

// A scale is "1:R" or a bare R, with blanks around it and an exponent allowed, and R from 1 to
// 100000 inclusive. Below 1 (0.999, 0, negatives), above 100000, a decimal comma, another left
// side, a lone "1:" or a name all give nothing.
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

// A scale is typed the same three ways wherever it is typed: the Custom…
// dialog (measure::readRatio), --scale and --to-scale (parseScale, with or
// without a decimal comma), and a file's Scale cell.
struct RatioText {
    const char* name;
    const char* text;
    std::optional<double> ratio;
};

// The slash form 1/R works alongside 1:R and a bare R. Blanks may surround each part, and the same
// 1 to 100000 range applies.
const RatioText kRatioTexts[] = {
    {"Bare", "87", 87},
    {"Colon", "1:87", 87},
    {"Slash", "1/87", 87},
    {"SlashWithDecimals", "1/87.1", 87.1},
    {"BlanksAroundEachPart", " 1 : 20.3 ", 20.3},
    {"BlanksAroundTheSlash", "1 /\t160", 160},
    {"SlashAtTheTop", "1/100000", 100000},
    {"SlashAboveRange", "1/100001", std::nullopt},
    {"SlashZero", "1/0", std::nullopt},
    {"SlashAlone", "1/", std::nullopt},
    {"NotOneOverR", "2/3", std::nullopt},
    {"RatioTheWrongWayRound", "87/1", std::nullopt},
    {"TwoMarks", "1:1/87", std::nullopt},
    {"NoOne", ":87", std::nullopt},
    {"Words", "HO", std::nullopt},
};

class RatioTextTest : public testing::TestWithParam<RatioText> {};

TEST_P(RatioTextTest, ReadsAlikeWhereverAScaleIsTyped) {
    const RatioText& row = GetParam();
    EXPECT_EQ(measure::readRatio(row.text), row.ratio) << "typed in a dialog";
    EXPECT_EQ(sheet::parseScale(row.text), row.ratio) << "on the command line";
    // Allowing a decimal comma changes nothing for texts that hold no comma.
    EXPECT_EQ(sheet::parseScale(row.text, true), row.ratio) << "on a decimal comma's command line";

    // In a file, the text is a quoted Scale cell beside 25 mm, read in the default notation with a
    // bound of 100 lines. A rejected text must give a BadScale fault, not some other one.
    const sheet::ReadResult read = sheet::readSheet(
        std::string("Millimetres,Scale\n25,\"") + row.text + "\"\n", "scale.csv", 160, {}, 100);
    if (row.ratio) {
        ASSERT_TRUE(read.sheet) << sheet::englishMessage(*read.fault);
        EXPECT_EQ(read.sheet->ratio, *row.ratio) << "in a file";
    } else {
        ASSERT_TRUE(read.fault) << "in a file";
        EXPECT_EQ(read.fault->kind, sheet::Fault::Kind::BadScale);
    }
}

// The last argument names each instance by its row's name.
INSTANTIATE_TEST_SUITE_P(Table, RatioTextTest, testing::ValuesIn(kRatioTexts),
                         [](const testing::TestParamInfo<RatioText>& row) {
                             return std::string(row.param.name);
                         });

// A note shown on one row: every tab and line break a space, nothing else
// touched.
struct FlatCase {
    const char* name;
    std::string note;
    std::string flat;
};

// Each tab, CR and LF becomes one space, so CRLF becomes two. Form feed, vertical tab and
// multi-byte text stay.
const FlatCase kFlatNotes[] = {
    {"Plain", "yard throat", "yard throat"},
    {"Tab", "yard\tthroat", "yard throat"},
    {"LineFeed", "yard\nthroat", "yard throat"},
    {"CarriageReturnAndLineFeed", "yard\r\nthroat", "yard  throat"},
    {"AtTheEnds", "\tyard\n", " yard "},
    {"OtherBlanksStay", "yard\f\vthroat", "yard\f\vthroat"},
    {"Utf8Stays", "Weiche\tÜ", "Weiche Ü"},
    {"Empty", "", ""},
};

class FlatNoteTest : public testing::TestWithParam<FlatCase> {};

TEST_P(FlatNoteTest, PutsTheNoteOnOneRow) {
    EXPECT_EQ(sheet::flatNote(GetParam().note), GetParam().flat);
}

INSTANTIATE_TEST_SUITE_P(Table, FlatNoteTest, testing::ValuesIn(kFlatNotes),
                         [](const testing::TestParamInfo<FlatCase>& row) {
                             return std::string(row.param.name);
                         });

// The source column chooses the conversion: one typed unit at 1:100.
struct TypedSourceCase {
    const char* name;
    MeasureColumn source;
    double mm;
};

// One typed unit at 1:100: 1 model mm is 100 mm, and 1 model inch is 25.4 × 100 = 2540 mm.
const TypedSourceCase kTypedSources[] = {
    {"Millimetres", MeasureColumn::MM, 1},
    {"ModelMillimetres", MeasureColumn::NScaleM, 100},
    {"ModelInches", MeasureColumn::NScaleI, 2540},
};

class LineFromTypedTest : public testing::TestWithParam<TypedSourceCase> {};

TEST_P(LineFromTypedTest, ConvertsFromTheSourceColumn) {
    // The value in the source column must come back as the 1 typed, whatever the column.
    const measure::LineValues values = lineFromTyped(GetParam().source, 1, 100);
    EXPECT_DOUBLE_EQ(values.mm, GetParam().mm);
    EXPECT_DOUBLE_EQ(valueIn(values, GetParam().source), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, LineFromTypedTest, testing::ValuesIn(kTypedSources),
                         [](const testing::TestParamInfo<TypedSourceCase>& row) {
                             return std::string(row.param.name);
                         });

// The ratio's shortest text after "1:", with no trailing zeros.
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
    // Blanks at the ends need no quotes. A comma, a quote, LF or CR does, with each quote doubled.
    for (const Row row : {Row{"plain text", "plain text"}, Row{" x ", " x "}, Row{"a,b", "\"a,b\""},
                          Row{"say \"hi\"", "\"say \"\"hi\"\"\""}, Row{"a\nb", "\"a\nb\""},
                          Row{"a\rb", "\"a\rb\""}}) {
        const Sheet noted{{line({"", "", "", "", "", row.note})}, 160};
        const std::string written = sheet::writeSheet(noted, sheet::kCommaDialect);
        EXPECT_EQ(written, std::string(kHeader) + ",,,,," + row.written + ",,1:160\n") << row.note;
        EXPECT_EQ(readOk(written).lines.at(0).note, row.note);
    }
}

TEST(CsvReader, RecordsAndTheirLines) {
    sheet::CsvReader csv("a,b\r\n\"c\nd\",\n\r\"say \"\"hi\"\"\" there,\"\"\"\",\"\",x\"y\"\nlast");
    // next fills `cells` and reports in `count` how many belong to the record, so only the first
    // `count` entries are compared.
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
        // recordLine is the line the record starts on, not the line it ends on.
        EXPECT_EQ(csv.recordLine(), expected.line);
    }
    EXPECT_EQ(csv.next(cells, count), Status::End);
    // End repeats once it is reached.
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
    // For each line end and for lengths 0 to 149, a run of x and a shorter run of z move every
    // later byte, so field and line ends fall at every offset of whatever span the reader scans at
    // once.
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
                {"p,q", {"p", "q"}},
                // A quoted field, a multi-byte letter or a quoted line break
                // after plain fields, where the rows before leave them.
                {second + ",a,\"b,c\",d", {second, "a", "b,c", "d"}},
                {second + ",x,y,caf\xC3\xA9,z", {second, "x", "y", "caf\xC3\xA9", "z"}},
                {"1,22,333,4444,\"5\n5\",6", {"1", "22", "333", "4444", "5\n5", "6"}},
                {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t",
                 {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                  "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"}}};
            // Enough after them that every one of them is read as plain if it is.
            for (int i = 0; i < 30; ++i) records.push_back({"pad,pad", {"pad", "pad"}});
            records.push_back({"last", {"last"}});
            std::string bytes;
            for (const auto& [record, cells] : records) {
                // Records are joined by the line end, with none after the last.
                if (!bytes.empty()) bytes += end.bytes;
                bytes += record;
            }

            sheet::CsvReader csv(bytes);
            Cells cells;
            std::size_t count = 0;
            std::size_t line = 1;
            for (const auto& [record, expected] : records) {
                ASSERT_EQ(csv.next(cells, count), Status::Record) << end.name << " " << length;
                EXPECT_EQ(Cells(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count)),
                          expected)
                    << end.name << " " << length << " line " << line;
                EXPECT_EQ(csv.recordLine(), line) << end.name << " " << length;
                // The next record starts one line later, plus one more for each LF inside this
                // record's quotes. Only the quoted "5\n5" adds one.
                line +=
                    1 + static_cast<std::size_t>(std::count(record.begin(), record.end(), '\n'));
            }
            EXPECT_EQ(csv.next(cells, count), Status::End) << end.name << " " << length;
        }
    }
}

// ---------------------------------------------------------------- convertFile

class ConvertFileTest : public SheetFileTest {
protected:
    // Columns in another order. Row 2 gives feet 1 and inches 8 with Source Inches. The blank row
    // and the row of empty cells at the end are not written.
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
    EXPECT_EQ(message(result.fault), "");
    EXPECT_EQ(stream.str(), "") << "with an output file nothing goes to the stream";
    const std::string expected = sheet::writeSheet(readOk(kInput, 87.1), sheet::kCommaDialect);
    EXPECT_EQ(slurp(output), expected);
    EXPECT_EQ(expected, std::string(kHeader) +
                            "1.000,0.000,304.8,3.499,0.138,first,Millimetres,1:87.1\n" +
                            "1,8,508.000,5.832,0.230,\"a, b\",Inches,1:87.1\n");
    // Only the input and the output remain in the folder.
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.csv", "out.csv"}));
}

TEST_F(ConvertFileTest, WritesToTheStreamWithoutAnOutputFile) {
    const auto input = path("in.csv");
    spit(input, kInput);
    std::ostringstream stream;
    const sheet::ConvertResult result =
        sheet::convertFile(input.string(), std::nullopt, 160, stream);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(stream.str(), sheet::writeSheet(readOk(kInput, 160), sheet::kCommaDialect));
}

// The default is 87.1, but row 3 gives 1:160, which also applies to row 2 before it. Without any
// Scale cell, the default 87.1 is used and written into every row.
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

// kMaxLines + 11 rows, as i runs from 0 to kMaxLines + 10 inclusive. convertFile takes them all,
// and the output is read back with kNoBound.
TEST_F(ConvertFileTest, TheWindowsLineBoundDoesNotApply) {
    const auto input = path("in.csv");
    const auto output = path("out.csv");
    std::string bytes = "Millimetres\n";
    for (std::size_t i = 0; i <= sheet::kMaxLines + 10; ++i) bytes += "25.4\n";
    spit(input, bytes);
    ASSERT_EQ(sheet::convertFile(input.string(), output.string(), 160).status, 0);
    const sheet::ReadResult read = sheet::readSheetFile(output.string(), 160, kPlain, kNoBound);
    ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
    EXPECT_EQ(read.sheet->lines.size(), sheet::kMaxLines + 11);
}

// Reading and writing the same path still leaves exactly one file holding the converted text.
TEST_F(ConvertFileTest, TheInputMayBeTheOutput) {
    const auto file = path("layout.csv");
    spit(file, "Millimetres\n25.4\n");
    ASSERT_EQ(sheet::convertFile(file.string(), file.string(), 160).status, 0);
    EXPECT_EQ(slurp(file),
              std::string(kHeader) + "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"layout.csv"});
}

// The batch conversion writes in the input's dialect: its separator, and
// its decimal sign, which in a file separated by semicolons or tabs may show
// only on a late row. Read once (a pipe), the rows wait for it.
struct ConvertDialectCase {
    const char* name;
    std::string input;
    std::string output;
};

class ConvertDialectTest : public SheetFileTest,
                           public testing::WithParamInterface<ConvertDialectCase> {};

// The same input is converted three ways: to a file, to a stream, and through a FIFO that is read
// once.
TEST_P(ConvertDialectTest, WritesInTheInputsDialect) {
    const auto input = path("in.csv");
    const auto output = path("out.csv");
    spit(input, GetParam().input);
    sheet::ConvertResult result = sheet::convertFile(input.string(), output.string(), 160);
    ASSERT_EQ(result.status, 0) << message(result.fault);
    EXPECT_EQ(slurp(output), GetParam().output) << "to a file";

    std::ostringstream stream;
    result = sheet::convertFile(input.string(), std::nullopt, 160, stream);
    ASSERT_EQ(result.status, 0) << message(result.fault);
    EXPECT_EQ(stream.str(), GetParam().output) << "to a stream";

    const auto fifo = path("in.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening the FIFO for writing blocks until convertFile opens it for reading, so the writer
    // runs on its own thread and is joined afterwards.
    std::thread writer([&] { spit(fifo, GetParam().input); });
    std::ostringstream piped;
    result = sheet::convertFile(fifo.string(), std::nullopt, 160, piped);
    writer.join();
    ASSERT_EQ(result.status, 0) << message(result.fault);
    EXPECT_EQ(piped.str(), GetParam().output) << "from a pipe";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConvertDialectTest,
    testing::Values(
        ConvertDialectCase{
            "comma_as_ever", "Millimetres\n25.4\n",
            std::string(kHeader) + "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n"},
        ConvertDialectCase{
            "semicolon_with_a_decimal_comma", "Millimetres;Information\n25,4;a,b\n",
            "Feet;Inches;Millimetres;Model millimetres;Model inches;Information;Source;Scale\n"
            "0,000;1,000;25,4;0,159;0,006;a,b;Millimetres;1:160\n"},
        ConvertDialectCase{
            "a_period_typed_in_a_decimal_comma_file", "Millimetres;Information\n25.4;x\n1,5;y\n",
            "Feet;Inches;Millimetres;Model millimetres;Model inches;Information;Source;Scale\n"
            "0,000;1,000;25,4;0,159;0,006;x;Millimetres;1:160\n"
            "0,000;0,059;1,5;0,009;0,000;y;Millimetres;1:160\n"},
        ConvertDialectCase{"tab_with_a_period", "Millimetres\tInformation\n25.4\tx\n",
                           "Feet\tInches\tMillimetres\tModel millimetres\tModel "
                           "inches\tInformation\tSource\tScale\n"
                           "0.000\t1.000\t25.4\t0.159\t0.006\tx\tMillimetres\t1:160\n"},
        ConvertDialectCase{"tab_whose_decimal_comma_shows_late",
                           "Millimetres\tInformation\tScale\n1000\tfirst\t1:160\n25,4\tlate\t\n",
                           "Feet\tInches\tMillimetres\tModel millimetres\tModel "
                           "inches\tInformation\tSource\tScale\n"
                           "3,000\t3,370\t1000\t6,250\t0,246\tfirst\tMillimetres\t1:160\n"
                           "0,000\t1,000\t25,4\t0,159\t0,006\tlate\tMillimetres\t1:160\n"}));

struct ConvertErrorCase {
    const char* name;
    std::string bytes;
    const char* error;  // after "<input>:"
    Kind kind;
};

class ConvertErrorTest : public SheetFileTest,
                         public testing::WithParamInterface<ConvertErrorCase> {};

std::string lateRows(std::string_view last) {
    std::string bytes(kHeader);
    for (int i = 0; i < 50000; ++i) bytes += ",,25.4,,,,,1:160\n";
    bytes += last;
    return bytes;
}

// Each fault is checked against a new output file, an existing output file and a stream. The
// message is the input path, a colon, then the table's text.
TEST_P(ConvertErrorTest, FailsWithStatus2AndLeavesTheOutputAlone) {
    const auto input = path("in.csv");
    spit(input, GetParam().bytes);
    const std::string expected = input.string() + ":" + GetParam().error;

    const auto fresh = path("fresh.csv");
    sheet::ConvertResult result = sheet::convertFile(input.string(), fresh.string(), 160);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(message(result.fault), expected);
    // A new output file is not created at all.
    EXPECT_FALSE(std::filesystem::exists(fresh));

    const auto existing = path("existing.csv");
    spit(existing, "keep me\n");
    result = sheet::convertFile(input.string(), existing.string(), 160);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(message(result.fault), expected);
    // An existing output keeps its bytes, and the folder gains no temporary.
    EXPECT_EQ(slurp(existing), "keep me\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"existing.csv", "in.csv"}))
        << "no temporary is left behind";

    std::ostringstream stream;
    result = sheet::convertFile(input.string(), std::nullopt, 160, stream);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(message(result.fault), expected);
    EXPECT_EQ(stream.str(), "") << "a regular file is checked before anything is written";
    ASSERT_TRUE(result.fault.has_value());
    EXPECT_EQ(result.fault->kind, GetParam().kind);
    EXPECT_EQ(sheet::englishMessage(*result.fault), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConvertErrorTest,
    testing::Values(
        ConvertErrorCase{"unknown_column", "Meters\n1\n",
                         "1: unknown column 'Meters'; expected Feet, Inches, Millimetres, Model "
                         "millimetres, Model inches, Information, Source, Scale",
                         Kind::UnknownColumn},
        ConvertErrorCase{"empty", "",
                         "1: the file is empty; its first row must name the columns (Feet, "
                         "Inches, Millimetres, Model millimetres, Model inches, Information, "
                         "Source, Scale)",
                         Kind::EmptyFile},
        ConvertErrorCase{"late_second_scale", lateRows(",,1,,,,,1:87.1\n"),
                         "50002: 'Scale' is 1:87.1 here but 1:160 on line 2; a sheet has one "
                         "scale",
                         Kind::TwoScales},
        ConvertErrorCase{"late_bad_source", lateRows("1,,,,,,Yards,\n"),
                         "50002: 'Source' is 'Yards'; expected one of Feet, Inches, "
                         "Millimetres, Model millimetres, Model inches",
                         Kind::UnknownSource},
        ConvertErrorCase{"late_unclosed_quote", lateRows("\"never\nclosed\n"),
                         "50002: a quoted field starts here and is never closed",
                         Kind::UnclosedQuote},
        ConvertErrorCase{"late_invalid_byte", lateRows(",,,,,\xFF\n"),
                         "50002: not UTF-8 (byte 0xFF); save the file as UTF-8", Kind::NotUtf8},
        ConvertErrorCase{"late_unreadable_number", lateRows(",,\"1,5\",,,,,\n"),
                         "50002: Millimetres is '1,5', not a number", Kind::NotANumber},
        ConvertErrorCase{"late_source_naming_an_empty_cell", lateRows("3,,,,,,Millimetres,\n"),
                         "50002: 'Source' is 'Millimetres', but Millimetres is empty",
                         Kind::SourceEmpty},
        ConvertErrorCase{"late_length_beyond_a_double", lateRows(",,,,1e306,,,\n"),
                         "50002: Model inches is '1e306', too large to convert", Kind::TooLarge},
        ConvertErrorCase{"a_record_of_more_than_a_mebibyte",
                         lateRows(",,,,,\"" + std::string(std::size_t{1} << 20, 'n') + "\"\n"),
                         "50002: a record of more than 1 MiB starts here; is this a sheet file?",
                         Kind::RecordTooLong}));

// A missing input gives the same CannotBeOpened fault readSheetFile gives, and no output file
// appears.
TEST_F(SheetFileTest, ConvertingAMissingInputFails) {
    const std::string missing = path("missing.csv").string();
    const auto output = path("out.csv");
    const sheet::ConvertResult result = sheet::convertFile(missing, output.string(), 160);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(message(result.fault), missing + ": cannot be opened (No such file or directory)");
    EXPECT_EQ(result.fault,
              (sheet::Fault{Kind::CannotBeOpened, missing, 0, {std::to_string(ENOENT)}}));
    EXPECT_TRUE(entries().empty());
}

// A missing output folder gives CannotBeWritten with ENOENT, naming the output path.
TEST_F(SheetFileTest, ConvertingIntoAMissingFolderFails) {
    const auto input = path("in.csv");
    spit(input, "Millimetres\n25.4\n");
    const std::string output = (dir_ / "no" / "out.csv").string();
    const sheet::ConvertResult result = sheet::convertFile(input.string(), output, 160);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(message(result.fault), output + ": cannot be written (No such file or directory)");
    EXPECT_EQ(result.fault,
              (sheet::Fault{Kind::CannotBeWritten, output, 0, {std::to_string(ENOENT)}}));
}

// A pipe is read once: rows before the first that gives a scale wait for it,
// and the file's scale still wins.
TEST_F(SheetFileTest, ConvertsAPipeReadOnce) {
    const auto fifo = path("in.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Two rows wait before row 4 brings 1:87.1, and one row follows it. The expected text is the
    // in-memory read at default 160, whose ratio is 87.1 from the file.
    const std::string bytes = "Millimetres,Scale\n304.8,\n,\n304.8,1:87.1\n25.4,\n";
    std::thread writer([&] { spit(fifo, bytes); });
    std::ostringstream stream;
    const sheet::ConvertResult result =
        sheet::convertFile(fifo.string(), std::nullopt, 160, stream);
    writer.join();
    EXPECT_EQ(result.status, 0) << message(result.fault);
    EXPECT_EQ(stream.str(), sheet::writeSheet(readOk(bytes, 160), sheet::kCommaDialect));
    EXPECT_EQ(readOk(bytes, 160).ratio, 87.1);
}

// Read once, a file whose scale comes late keeps the rows before it on disk
// rather than in memory (here far more than the 4 MiB held in memory), and
// converts them all at that scale; a fault among them is named at its own
// row, before a later one.
class PipeTest : public SheetFileTest {
protected:
    // Converts from a FIFO fed by a thread, at default 1:160, and hands back the written text
    // through `out`. EXPECT is used here because GoogleTest's ASSERT cannot return from a function
    // that returns a value.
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

// 400000 rows of 29 bytes, about 11.6 MB, wait for the scale on the last row, and all of them are
// written at 1:87.1. The line ends are header + 400000 + 1 = 400002, and the first written row,
// right after the header, is 71 bytes long.
TEST_F(PipeTest, RowsWaitingForALateScaleAllConvertAtIt) {
    std::string bytes = "Millimetres,Information,Scale\n";
    for (int i = 0; i < 400000; ++i) bytes += "304.8,waiting for the scale,\n";
    bytes += "25.4,the scale,1:87.1\n";
    std::string out;
    const sheet::ConvertResult result = convertThroughAPipe(bytes, out);
    ASSERT_EQ(result.status, 0) << message(result.fault);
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
    EXPECT_EQ(
        message(result.fault),
        path("in.fifo").string() + ":1002: Model millimetres is '1e304', too large to convert");
}

// ---------------------------------------------------------------- a line at another scale

// What a line shows after lineAtScale takes it from one scale to another,
// under each meaning: its five numeric texts at the new scale and its source.
struct AtScaleCase {
    const char* name;
    std::optional<Column> source;
    const char* typed;
    const char* partner;
    double from, to;
    sheet::ScaleChange meaning;
    std::array<std::string, 5> shown;  // feet, inches, mm, model mm, model inches
    std::optional<Column> sourceAfter;
    // The plain notation unless a case gives another.
    measure::NumberFormat notation = {};
};

class LineAtScaleTest : public testing::TestWithParam<AtScaleCase> {};

TEST_P(LineAtScaleTest, ShowsThisAtTheNewScale) {
    const AtScaleCase& given = GetParam();
    Line typed;
    typed.source = given.source;
    // Only a line with a source holds typed text, and only feet or inches have a partner, as the
    // window holds lines.
    if (given.source) typed.typed = given.typed;
    if (given.source && isFeetOrInches(*given.source)) typed.partner = given.partner;
    typed.note = "kept";
    const Line after =
        sheet::lineAtScale(typed, given.from, given.to, given.meaning, given.notation);
    const sheet::ShownLine shown = sheet::showLine(after, given.to, given.notation);
    std::array<std::string, 5> texts;
    // kNumericColumns are the five lengths, and indexOf puts each text in the order the expected
    // array uses.
    for (const Column column : kNumericColumns) texts[indexOf(column)] = shown[column];
    EXPECT_EQ(texts, given.shown);
    EXPECT_EQ(after.source, given.sourceAfter);
    EXPECT_EQ(after.note, "kept");
    // Relabel changes nothing in the line; only the ratio it is shown at changes.
    if (given.meaning == sheet::ScaleChange::Relabel) {
        EXPECT_EQ(after, typed);
    }
    // Converted, a line keeps its prototype to the last bit.
    const std::optional<measure::LineValues> before =
        sheet::showLine(typed, given.from, given.notation).values;
    // A converted line shows the same prototype: mm and inches equal to the last bit, not merely
    // close. Lines without values, such as one with no length, skip this.
    if (given.meaning == sheet::ScaleChange::Convert && before) {
        ASSERT_TRUE(shown.values.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(shown.values->mm),
                  std::bit_cast<std::uint64_t>(before->mm));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(shown.values->inches),
                  std::bit_cast<std::uint64_t>(before->inches));
    }
}

constexpr auto kRelabel = sheet::ScaleChange::Relabel;
constexpr auto kConvert = sheet::ScaleChange::Convert;

INSTANTIATE_TEST_SUITE_P(
    Table, LineAtScaleTest,
    testing::Values(AtScaleCase{"feet_converted_n_to_ho",
                                Column::Feet,
                                "5",
                                "6",
                                160,
                                87.1,
                                kConvert,
                                {"5", "6", "1676.400", "19.247", "0.758"},
                                Column::Feet},
                    AtScaleCase{"feet_relabelled_n_to_o",
                                Column::Feet,
                                "5",
                                "6",
                                160,
                                48,
                                kRelabel,
                                {"5", "6", "1676.400", "34.925", "1.375"},
                                Column::Feet},
                    AtScaleCase{"inches_converted_ho_to_n",
                                Column::Inches,
                                "31",
                                "",
                                87.1,
                                160,
                                kConvert,
                                {"", "31", "787.400", "4.921", "0.194"},
                                Column::Inches},
                    AtScaleCase{"mm_relabelled_n_to_ho",
                                Column::MM,
                                "1600",
                                "",
                                160,
                                87.1,
                                kRelabel,
                                {"5.000", "2.992", "1600", "18.370", "0.723"},
                                Column::MM},
                    AtScaleCase{"mm_converted_n_to_o",
                                Column::MM,
                                "1600",
                                "",
                                160,
                                48,
                                kConvert,
                                {"5.000", "2.992", "1600", "33.333", "1.312"},
                                Column::MM},
                    AtScaleCase{"model_mm_converted_n_to_ho",
                                Column::NScaleM,
                                "10",
                                "",
                                160,
                                87.1,
                                kConvert,
                                {"5.000", "2.992", "1600", "18.370", "0.723"},
                                Column::MM},
                    AtScaleCase{"model_mm_relabelled_n_to_ho",
                                Column::NScaleM,
                                "10",
                                "",
                                160,
                                87.1,
                                kRelabel,
                                {"2.000", "10.291", "871.000", "10", "0.394"},
                                Column::NScaleM},
                    AtScaleCase{"model_mm_converted_ho_to_n",
                                Column::NScaleM,
                                "10",
                                "",
                                87.1,
                                160,
                                kConvert,
                                {"2.000", "10.291", "871", "5.444", "0.214"},
                                Column::MM},
                    AtScaleCase{"model_mm_relabelled_ho_to_n",
                                Column::NScaleM,
                                "10",
                                "",
                                87.1,
                                160,
                                kRelabel,
                                {"5.000", "2.992", "1600.000", "10", "0.394"},
                                Column::NScaleM},
                    AtScaleCase{"model_mm_converted_n_to_o",
                                Column::NScaleM,
                                "10",
                                "",
                                160,
                                48,
                                kConvert,
                                {"5.000", "2.992", "1600", "33.333", "1.312"},
                                Column::MM},
                    AtScaleCase{"model_mm_relabelled_n_to_o",
                                Column::NScaleM,
                                "10",
                                "",
                                160,
                                48,
                                kRelabel,
                                {"1.000", "6.898", "480.000", "10", "0.394"},
                                Column::NScaleM},
                    AtScaleCase{"model_mm_converted_at_its_own_scale_stays",
                                Column::NScaleM,
                                "10",
                                "",
                                160,
                                160,
                                kConvert,
                                {"5.000", "2.992", "1600.000", "10", "0.394"},
                                Column::NScaleM},
                    AtScaleCase{"model_inches_converted_n_to_ho",
                                Column::NScaleI,
                                "0.5",
                                "",
                                160,
                                87.1,
                                kConvert,
                                {"6.000", "8.000", "2032", "23.330", "0.918"},
                                Column::MM},
                    AtScaleCase{"model_inches_relabelled_n_to_ho",
                                Column::NScaleI,
                                "0.5",
                                "",
                                160,
                                87.1,
                                kRelabel,
                                {"3.000", "7.550", "1106.170", "12.700", "0.5"},
                                Column::NScaleI},
                    AtScaleCase{"model_inches_converted_ho_to_n_to_the_last_digit",
                                Column::NScaleI,
                                "0.5",
                                "",
                                87.1,
                                160,
                                kConvert,
                                {"3.000", "7.550", "1106.1699999999998", "6.914", "0.272"},
                                Column::MM},
                    AtScaleCase{"model_inches_relabelled_n_to_o",
                                Column::NScaleI,
                                "0.5",
                                "",
                                160,
                                48,
                                kRelabel,
                                {"2.000", "0.000", "609.600", "12.700", "0.5"},
                                Column::NScaleI},
                    AtScaleCase{"model_inches_relabelled_at_its_own_scale",
                                Column::NScaleI,
                                "0.5",
                                "",
                                160,
                                160,
                                kRelabel,
                                {"6.000", "8.000", "2032.000", "12.700", "0.5"},
                                Column::NScaleI},
                    AtScaleCase{"model_mm_in_german_converted_ho_to_n",
                                Column::NScaleM,
                                "12,3",
                                "",
                                87.1,
                                160,
                                kConvert,
                                {"3,000", "6,178", "1071,33", "6,696", "0,264"},
                                Column::MM,
                                kGerman},
                    AtScaleCase{"unreadable_model_mm_is_kept_not_made_0",
                                Column::NScaleM,
                                "abc",
                                "",
                                160,
                                87.1,
                                kConvert,
                                {"0.000", "0.000", "0.000", "abc", "0.000"},
                                Column::NScaleM},
                    AtScaleCase{"no_length",
                                std::nullopt,
                                "",
                                "",
                                160,
                                87.1,
                                kConvert,
                                {"", "", "", "", ""},
                                std::nullopt}));

// The whole sheet goes the same way, at the new ratio in its own notation.
TEST(SheetAtScale, ConvertsEveryLineAndTakesTheRatio) {
    // Converted to 1:87.1, the model-mm line becomes a Millimetres line typed 1600 (10 × 160),
    // while the feet line and the empty line are unchanged. Relabelled, every line stays as it
    // was, and the notation stays kGerman either way.
    const Sheet typed{{line({"", "", "", "10", "", "a"}, Column::NScaleM),
                       line({"5", "6", "", "", "", ""}, Column::Feet), line({})},
                      160,
                      kGerman};
    const Sheet converted = sheet::sheetAtScale(typed, 87.1, kConvert);
    EXPECT_EQ(converted.ratio, 87.1);
    EXPECT_EQ(converted.notation, kGerman);
    ASSERT_EQ(converted.lines.size(), 3U);
    EXPECT_EQ(converted.lines[0], line({"", "", "1600", "", "", "a"}, Column::MM));
    EXPECT_EQ(converted.lines[1], typed.lines[1]);
    EXPECT_EQ(sheet::sheetAtScale(typed, 87.1, kRelabel).lines, typed.lines);
}

// ---------------------------------------------------------------- convertFile at another scale

// A line as the user types it into the window: the text into a box, after
// the partner's for feet or inches, and the note.
struct TypedLine {
    Column column;  // Label for a line with no length
    std::string text;
    std::string partner;
    std::string note;
};

struct ToScaleCase {
    const char* name;
    std::vector<TypedLine> lines;
    double from, to;
    Dialect dialect;
};

class ToScaleTest : public SheetFileTest, public testing::WithParamInterface<ToScaleCase> {
protected:
    // The window holding the lines, typed at 1:from.
    static void typeLines(sheet::SheetModel& window) {
        // The ratio is set before typing, so each model length is typed at 1:from.
        window.setRatio(GetParam().from);
        const std::vector<TypedLine>& lines = GetParam().lines;
        // Adds the lines the window lacks beyond those it already holds.
        window.addLines(static_cast<int>(lines.size()) - window.lineCount());
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const TypedLine& typed = lines[index];
            const int line = static_cast<int>(index);
            // For feet or inches the partner box is typed first, so the named box is the last one
            // typed on the line.
            if (isFeetOrInches(typed.column))
                window.type(line, partnerOf(typed.column), typed.partner);
            window.type(line, typed.column, typed.text);
            if (!typed.note.empty()) window.type(line, Column::Label, typed.note);
        }
    }
};

// The sheet at the new scale is the window's after a user who wants each
// prototype kept changes its scale: a line typed in a prototype box as it
// is, one typed in a model box first typed again into Millimetres with the
// length it stands for, to the last digit.
TEST_P(ToScaleTest, WritesWhatTheWindowShowsWithTheSamePrototypes) {
    const ToScaleCase& scales = GetParam();
    sheet::SheetModel window;
    typeLines(window);
    const auto input = path("in.csv");
    // The input file is what the window saves at 1:from, in the case's dialect.
    spit(input, sheet::writeSheet(window.sheet(), scales.dialect));
    std::vector<sheet::ShownLine> before;
    for (int line = 0; line < window.lineCount(); ++line) before.push_back(window.shown(line));

    // Keeping each prototype by hand: for a line typed in a model box, its millimetres are typed
    // into Millimetres as the shortest text of the double before the ratio changes. Lines typed in
    // prototype boxes need nothing.
    for (int line = 0; line < window.lineCount(); ++line) {
        const std::optional<Column> source = window.line(line).source;
        if (scales.from != scales.to && (source == Column::NScaleM || source == Column::NScaleI))
            window.type(line, Column::MM, measure::writeRatio(window.shown(line).values->mm));
    }
    window.setRatio(scales.to);
    const std::string expected = sheet::writeSheet(window.sheet(), scales.dialect);

    const auto output = path("out.csv");
    // convertFile, at default 160 with target scales.to, must write the bytes the window would
    // save, to a file, to a stream and from a FIFO.
    sheet::ConvertResult result =
        sheet::convertFile(input.string(), output.string(), 160, scales.to);
    ASSERT_EQ(result.status, 0) << message(result.fault);
    EXPECT_EQ(slurp(output), expected) << "to a file";
    std::ostringstream stream;
    result = sheet::convertFile(input.string(), std::nullopt, 160, stream, scales.to);
    ASSERT_EQ(result.status, 0) << message(result.fault);
    EXPECT_EQ(stream.str(), expected) << "to a stream";
    const auto fifo = path("in.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { spit(fifo, slurp(input)); });
    std::ostringstream piped;
    result = sheet::convertFile(fifo.string(), std::nullopt, 160, piped, scales.to);
    writer.join();
    ASSERT_EQ(result.status, 0) << message(result.fault);
    EXPECT_EQ(piped.str(), expected) << "from a pipe";

    // Read back at the new scale, every line shows the prototype it showed
    // before, to the last bit.
    const sheet::ReadResult read = sheet::readSheet(stream.str(), "out.csv", 160, kPlain);
    ASSERT_TRUE(read.sheet.has_value()) << message(read.fault);
    EXPECT_EQ(read.sheet->ratio, scales.to);
    ASSERT_EQ(read.sheet->lines.size(), scales.lines.size());
    for (std::size_t index = 0; index < before.size(); ++index) {
        const sheet::ShownLine after = sheet::showLine(read.sheet->lines[index], scales.to, kPlain);
        ASSERT_EQ(after.values.has_value(), before[index].values.has_value()) << index;
        EXPECT_EQ(after[Column::Feet], before[index][Column::Feet]) << index;
        EXPECT_EQ(after[Column::Inches], before[index][Column::Inches]) << index;
        EXPECT_EQ(after[Column::Label], before[index][Column::Label]) << index;
        if (!after.values) continue;
        // Compares the raw bits, so even a difference in the last digit fails.
        const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
        EXPECT_EQ(bits(after.values->feet), bits(before[index].values->feet)) << index;
        EXPECT_EQ(bits(after.values->inches), bits(before[index].values->inches)) << index;
        EXPECT_EQ(bits(after.values->mm), bits(before[index].values->mm)) << index;
    }
}

// Feet with a partner, millimetres, model lengths including a negative one, inches alone, an empty
// line and a note-only line, with notes that hold a comma.
const std::vector<TypedLine> kLayout{
    {Column::Feet, "40", "6", "platform"},
    {Column::MM, "1000", "", ""},
    {Column::NScaleM, "12.345", "", "a siding, short"},
    {Column::NScaleI, "0.25", "", ""},
    {Column::Label, "", "", ""},
    {Column::NScaleM, "-0.5", "", ""},
    {Column::Inches, "7.25", "", "a signal"},
    {Column::Label, "", "", "only a note"},
    {Column::NScaleM, "12.3", "", ""},
};

// Scale changes in both directions, the full 1 to 100000 range, a decimal-comma and a tab dialect,
// and an unchanged scale, where every line stays as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, ToScaleTest,
    testing::Values(ToScaleCase{"ho_to_n", kLayout, 87.1, 160, {}},
                    ToScaleCase{"n_to_ho", kLayout, 160, 87.1, {}},
                    ToScaleCase{"o_to_z", kLayout, 48, 220, {}},
                    ToScaleCase{"the_widest_step", kLayout, 1, 100000, {}},
                    ToScaleCase{"ho_to_n_with_a_decimal_comma", kLayout, 87.1, 160, {';', true}},
                    ToScaleCase{"tab_separated", kLayout, 22.5, 76.2, {'\t', false}},
                    ToScaleCase{
                        "at_its_own_scale_every_line_stays_as_typed", kLayout, 87.1, 87.1, {}}));

}  // namespace

namespace {

// ---------------------------------------------------------------- the words

// The language of a file's header: the one whose saved names head most of its
// fields, so that the fields it lacks are written in that language.
struct LanguageCase {
    const char* name;
    std::array<std::string, sheet::Headings::kFields> names;
    std::string language;
};

class LanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, IsTheOneOfMostOfTheFileNames) {
    sheet::Headings headings;
    headings.names = GetParam().names;
    EXPECT_EQ(sheet::languageOf(headings), GetParam().language);
}

// German takes 3 of 3 names, and French wins with 3 names against "Source". "Source" alone ties
// more than one language, and the tie goes to English. Short forms belong to no language, giving
// an empty code.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageTest,
    testing::Values(
        LanguageCase{"german", {"Fuß", "Zoll", "", "", "", "Bezeichnung", "", ""}, "de"},
        LanguageCase{"french_with_an_english_source",
                     {"Pieds", "", "Millimètres", "", "", "", "Source", "Échelle"},
                     "fr"},
        LanguageCase{"english_wins_a_tie", {"", "", "", "", "", "", "Source", ""}, "en"},
        LanguageCase{"short_forms_tell_none", {"ft", "", "mm", "", "", "", "", ""}, ""}));

// Every language's saved heading must read back as its own field, so a file saved in any language
// opens again. The languages are exactly en, de and fr, in that order.
TEST(Words, EveryLanguageSavesNamesTheReaderTakesForTheirFields) {
    for (const sheet::Language& language : sheet::languages()) {
        const sheet::Headings headings = sheet::fileHeadings(language.code);
        for (std::size_t field = 0; field < sheet::kFieldCount; ++field) {
            EXPECT_EQ(sheet::fieldNamed(headings.names[field]), static_cast<sheet::Field>(field))
                << language.code << ": " << headings.names[field];
        }
    }
    std::vector<std::string> codes;
    for (const sheet::Language& language : sheet::languages()) codes.push_back(language.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "de", "fr"}));
}

// --convert writes a file in its own words, as Save does: a French file stays
// French, the fields it lacks in French too; a file Velmora wrote in English
// comes out byte for byte.
struct ConvertWordsCase {
    const char* name;
    std::string input;
    std::string output;
};

class ConvertWordsTest : public SheetFileTest,
                         public testing::WithParamInterface<ConvertWordsCase> {};

// commaUser is true, so a number that reads both ways would be an error; these inputs hold none.
TEST_P(ConvertWordsTest, KeepsTheFilesWords) {
    const auto input = path("list.csv");
    spit(input, GetParam().input);
    std::ostringstream converted;
    const sheet::ConvertResult result =
        sheet::convertFile(input.string(), std::nullopt, 160, converted, std::nullopt, true);
    ASSERT_EQ(result.status, 0) << message(result.fault);
    EXPECT_EQ(converted.str(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConvertWordsTest,
    testing::Values(
        ConvertWordsCase{"french_list",
                         "Pieds;Millimètres;Libellé;Source\n;12 500,5;quai;Millimètres\n",
                         "Pieds;Pouces;Millimètres;Millimètres à l'échelle;Pouces à l'échelle;"
                         "Libellé;Source;Échelle\n"
                         "41,000;0,146;12 500,5;78,128;3,076;quai;Millimètres;1:160\n"},
        ConvertWordsCase{
            "velmora_english",
            std::string(kHeader) + "3.000,3.370,1000,6.250,0.246,,Millimetres,1:160\n",
            std::string(kHeader) + "3.000,3.370,1000,6.250,0.246,,Millimetres,1:160\n"},
        ConvertWordsCase{"each_rows_own_source_word",
                         "Millimetres,Model inches,Source\n25.4,,mm\n,0.5,model in\n1000,,\n",
                         std::string(kHeader) +
                             "0.000,1.000,25.4,0.159,0.006,,mm,1:160\n"
                             "6.000,8.000,2032.000,12.700,0.5,,model in,1:160\n"
                             "3.000,3.370,1000,6.250,0.246,,Millimetres,1:160\n"},
        ConvertWordsCase{"german_grouped_as_written",
                         "Fuß;Zoll;Millimeter;Modellmillimeter;Modellzoll;Bezeichnung;Quelle;"
                         "Maßstab\n;;1.250,5;;;;Millimeter;1:87,1\n",
                         "Fuß;Zoll;Millimeter;Modellmillimeter;Modellzoll;Bezeichnung;Quelle;"
                         "Maßstab\n4,000;1,232;1.250,5;14,357;0,565;;Millimeter;1:87,1\n"}));

// Copy Sheet's text opens as the same sheet: each line in its box with its
// typed text, the notes with tabs and quotes, the scale.
TEST(CopySheetText, OpensAsTheSameSheet) {
    Sheet copied;
    copied.ratio = 87.1;
    copied.notation = kGerman;
    copied.lines = {line({"3", "7,5", "", "", "", "Tor \"Nord\""}, Column::Feet),
                    line({"", "", "1.250,5", "", "", "a\tb"}, Column::MM), Line{},
                    line({"", "", "", "12", "", ""}, Column::NScaleM)};
    sheet::Headings headings;
    headings.names = {
        "Fuß",         "Zoll",   "Millimeter", "H0 1:87,1 Millimeter", "H0 1:87,1 Zoll",
        "Information", "Quelle", "Maßstab"};
    // Writes tab-separated text under the given headings, whose model columns carry the scale in
    // their names.
    const std::string text = sheet::writeSheetText(copied, headings);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Fuß\tZoll\tMillimeter\tH0 1:87,1 Millimeter\tH0 1:87,1 Zoll\tInformation\tQuelle\t"
              "Maßstab");
    // Read back with kGerman, the lines and the ratio are as they were, notes with a tab and
    // quotes included.
    const sheet::ReadResult read = sheet::readSheet(text, "copied.txt", 160, kGerman);
    ASSERT_TRUE(read.sheet) << message(read.fault);
    EXPECT_EQ(read.sheet->lines, copied.lines);
    EXPECT_EQ(read.sheet->ratio, 87.1);

    // The same under English: "3.000" between tabs reads with a period.
    Sheet english = copied;
    // English notation: a decimal point, with commas grouping thousands.
    english.notation = {".", ","};
    english.lines = {line({"3.000", "", "", "", "", ""}, Column::Feet),
                     line({"", "", "1,250", "", "", ""}, Column::MM)};
    const sheet::ReadResult back = sheet::readSheet(sheet::writeSheetText(english, headings),
                                                    "copied.txt", 160, english.notation);
    ASSERT_TRUE(back.sheet) << message(back.fault);
    EXPECT_EQ(back.sheet->lines.at(0), english.lines.at(0));
    // A text grouped with commas goes out ungrouped, the same number.
    EXPECT_EQ(back.sheet->lines.at(1).typed, "1250");

    // Where points group, "0.250" is 250: it goes out as "250", since a
    // file's group never starts with 0.
    Sheet zero = copied;
    // Under kGerman "0.250" is typed with a thousands point, which is why it must go out as 250.
    zero.lines = {line({"", "", "0.250", "", "", ""}, Column::MM)};
    const sheet::ReadResult zeroBack =
        sheet::readSheet(sheet::writeSheetText(zero, headings), "copied.txt", 160, kGerman);
    ASSERT_TRUE(zeroBack.sheet) << message(zeroBack.fault);
    EXPECT_EQ(zeroBack.sheet->lines.at(0).typed, "250");
}

// A number that waited for a decimal comma that never showed reads with a
// period, and only that one: its partner keeps what it read as.
TEST(ReadSheet, OnlyTheNumberThatWaitedTakesAPeriod) {
    // A tab file read by a user of periods. "1.500" has no decimal comma in the file to settle it,
    // so it takes the user's period, while "12 000", grouped by a space, reads as 12000.
    const sheet::ReadResult read =
        sheet::readSheet("Feet\tInches\n1.500\t12 000\n", "tab.txt", 160, {".", ","});
    ASSERT_TRUE(read.sheet) << message(read.fault);
    EXPECT_EQ(read.sheet->lines.at(0).typed, "1.500");
    EXPECT_EQ(read.sheet->lines.at(0).partner, "12000");
}

}  // namespace
