/*
 * Checks the measure library with googletest: reading typed numbers, converting a length between
 * prototype and model units at a scale ratio, writing the results as text, and planning
 * photocopier enlargements. Most suites are tables of rows fed to parameterized tests. Each row's
 * name becomes the test name, and PrintTo prints a row as that name. Doubles are mostly compared
 * through their 64-bit patterns, so the sign of zero and the last bit both count. The convert and
 * convertAtDefault helpers map a conversion code from 0 to 3 onto the four lineFrom functions.
 */
#include "measure/measure.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using measure::NumberFormat;

// The expected result of the overflow rows, and an input for the non-finite rows.
constexpr double kInf = std::numeric_limits<double>::infinity();

// EXPECT_EQ on doubles treats 0.0 and -0.0 as equal. Comparing bit patterns instead makes rows
// such as negative_zero and negative_underflow fail if the sign of zero is lost, and catches any
// one-unit difference in the last place.
std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Table rows print as their names in test listings.
template <class Row>
requires requires(const Row& row) {
    // Constrains the template to types with a name member, so every other parameter type keeps
    // googletest's default printing.
    row.name;
}
// Found by argument-dependent lookup because the rows live in this same anonymous namespace;
// googletest then shows a failing row by its name instead of its raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// ---------------------------------------------------------------- Round3Dec

struct RoundCase {
    // Also the test-name suffix, so each value in the table must be unique and use only letters,
    // digits and underscores.
    const char* name;
    double value;
    // The exact text expected, compared as a whole string.
    const char* text;
};

class Round3DecTest : public testing::TestWithParam<RoundCase> {};

// The value is scaled by 1000 and rounded half to even before the point is placed. For example,
// 0.3125 times 1000 is 312.5, the tie goes to even 312, and the text is "0.312".
TEST_P(Round3DecTest, WritesThreeDecimals) {
    EXPECT_EQ(measure::Round3Dec(GetParam().value), GetParam().text);
}

// The rows fix the format. There are always three decimals. Negatives between -1 and 0 drop the
// leading zero, as in "-.500". A negative that rounds to zero is written "0.000" with no sign. A
// product past the largest double, such as 1e306 times 1000, is written "inf". The integer part is
// exact at any size: 2^70 gives all 22 digits.
INSTANTIATE_TEST_SUITE_P(
    Table, Round3DecTest,
    testing::Values(
        RoundCase{"zero", 0, "0.000"}, RoundCase{"one", 1, "1.000"},
        RoundCase{"rounds_up", 12.3456, "12.346"}, RoundCase{"pads_decimals", 1234.5, "1234.500"},
        RoundCase{"half_to_even_down", 0.0025, "0.002"},
        RoundCase{"half_to_even_up", 0.0035, "0.004"},
        RoundCase{"half_thousandth_to_zero", 0.0005, "0.000"},
        RoundCase{"below_half", 3.0005, "3.000"}, RoundCase{"five_sixteenths", 0.3125, "0.312"},
        RoundCase{"smallest_thousandth", 0.005, "0.005"},
        RoundCase{"negative_half_has_no_zero", -0.5, "-.500"},
        RoundCase{"negative_twentieth", -0.05, "-.050"},
        RoundCase{"negative_thousandths", -0.005, "-.005"},
        RoundCase{"negative_one_and_half", -1.5, "-1.500"}, RoundCase{"negative_one", -1, "-1.000"},
        RoundCase{"tiny_negative_loses_sign", -0.0004, "0.000"},
        RoundCase{"negative_zero", -0.0, "0.000"},
        RoundCase{"top_of_32_bit_range", 2147483.647, "2147483.647"},
        RoundCase{"bottom_of_32_bit_range", -2147483.648, "-2147483.648"},
        // Beyond 32 bits the same rules hold, with the exact digits of the product.
        RoundCase{"just_past_32_bits", 2147483.648, "2147483.648"},
        RoundCase{"n_scale_20000_mm_in_prototype", 3200000, "3200000.000"},
        RoundCase{"five_million", 5000000, "5000000.000"},
        RoundCase{"product_at_2_pow_64", 18446744073709551.616, "18446744073709551.616"},
        RoundCase{"two_pow_70", 0x1p70, "1180591620717411303424.000"},
        RoundCase{"negative_two_pow_70", -0x1p70, "-1180591620717411303424.000"},
        RoundCase{"subnormal", 5e-324, "0.000"}, RoundCase{"product_overflows", 1e306, "inf"},
        RoundCase{"negative_product_overflows", -1e306, "-inf"}, RoundCase{"infinity", kInf, "inf"},
        RoundCase{"negative_infinity", -kInf, "-inf"},
        RoundCase{"nan", std::numeric_limits<double>::quiet_NaN(), "nan"}),
    [](const auto& row) { return std::string(row.param.name); });

// The largest double over 1000 is the last value whose times-1000 product stays finite, so this
// row reaches the longest text Round3Dec writes.
TEST(Round3Dec, WritesEveryDigitOfTheLargestFiniteProduct) {
    // DBL_MAX / 1000 times 1000 is a 309-digit integer.
    const std::string text = measure::Round3Dec(std::numeric_limits<double>::max() / 1000);
    // 306 integer digits, the point and three decimals make 310 characters.
    ASSERT_EQ(text.size(), 310u);
    // Only the leading and trailing digits are checked; together with the length, this confirms
    // that every digit was written out and not shortened.
    EXPECT_EQ(text.substr(0, 20), "17976931348623155085");
    EXPECT_EQ(text.substr(text.size() - 8), "5579.520");
}

// ---------------------------------------------------------------- readMeasure

struct ReadCase {
    // Row name, also used as the test name.
    const char* name;
    // The text as typed.
    const char* text;
    // The expected double, compared bit for bit, so -0.0 must come back negative.
    double value;
};

// NumberFormat takes the decimal sign first and the group separator second; the decimal-sign order
// is confirmed where the test reads format.decimal.
const NumberFormat kGerman{",", "."};
// Groups with U+202F, the narrow no-break space.
const NumberFormat kFrench{",", "\u202F"};
const NumberFormat kEnglish{".", ","};
// Groups with U+2019, a three-byte sign in UTF-8, to check that separators are matched as whole
// strings and not as single bytes.
const NumberFormat kSwissQuote{".", "\u2019"};

class ReadMeasurePlain : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadMeasurePlain, ReadsTheWholeTextOrZero) {
    // Called with no format, so the decimal sign is a point and there is no group separator.
    const double value = measure::readMeasure(GetParam().text);
    // Streaming the value prints what readMeasure returned when the bits differ.
    EXPECT_EQ(bits(value), bits(GetParam().value)) << value;
}

// The whole text, apart from surrounding blanks, must be one decimal number with an optional sign
// and exponent; anything else gives 0. Units, fractions, commas, the words inf and nan, and hex
// are all rejected. A decimal exponent past the range gives a signed infinity and one below it
// gives a signed zero, while "3e-324" rounds up to the smallest subnormal.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadMeasurePlain,
    testing::Values(
        ReadCase{"empty", "", 0}, ReadCase{"lone_minus", "-", 0}, ReadCase{"lone_plus", "+", 0},
        ReadCase{"lone_point", ".", 0}, ReadCase{"minus_point", "-.", 0},
        ReadCase{"blanks_only", "  \t", 0}, ReadCase{"integer", "25", 25},
        ReadCase{"decimal", "25.4", 25.4}, ReadCase{"trailing_point", "25.", 25},
        ReadCase{"leading_point", ".5", 0.5}, ReadCase{"negative_leading_point", "-.5", -0.5},
        ReadCase{"plus_sign", "+7", 7}, ReadCase{"blanks_around", " 7 ", 7},
        ReadCase{"tab_and_newline_around", "\t7\n", 7}, ReadCase{"exponent", "1e5", 1e5},
        ReadCase{"capital_exponent", "1E5", 1e5}, ReadCase{"signed_exponent", "2.5e-3", 2.5e-3},
        ReadCase{"plus_exponent", "-2.5E+3", -2500}, ReadCase{"exponent_after_point", "3.e2", 300},
        ReadCase{"negative_zero", "-0", -0.0}, ReadCase{"fraction_text", "3/4", 0},
        ReadCase{"unit_after", "12 ft", 0}, ReadCase{"letters_after", "12mm", 0},
        ReadCase{"blank_inside", "1 2", 0}, ReadCase{"blank_after_sign", "- 2", 0},
        ReadCase{"two_points", "1.2.3", 0}, ReadCase{"two_signs", "--2", 0},
        ReadCase{"exponent_without_digits", "1e", 0},
        ReadCase{"exponent_sign_without_digits", "1e-", 0}, ReadCase{"exponent_alone", "e5", 0},
        ReadCase{"point_exponent", ".e5", 0}, ReadCase{"comma_is_not_a_point", "1,5", 0},
        ReadCase{"no_group_separator", "1,234", 0}, ReadCase{"infinity_word", "inf", 0},
        ReadCase{"nan_word", "nan", 0}, ReadCase{"hex", "0x10", 0},
        ReadCase{"overflow", "1e400", kInf}, ReadCase{"negative_overflow", "-1e400", -kInf},
        ReadCase{"underflow", "1e-400", 0}, ReadCase{"negative_underflow", "-1e-400", -0.0},
        ReadCase{"overflow_long_mantissa", "0.000000000000001e324", kInf},
        ReadCase{"huge_exponent", "1e99999999999999999999999", kInf},
        ReadCase{"smallest_subnormal", "5e-324", 5e-324},
        ReadCase{"rounds_to_smallest_subnormal", "3e-324", 5e-324},
        ReadCase{"zero_with_huge_exponent", "0e99999", 0},
        ReadCase{"largest_double", "1.7976931348623157e308", 1.7976931348623157e308}),
    [](const auto& row) { return std::string(row.param.name); });

// A reading row that also carries the separators to use.
struct LocaleReadCase {
    const char* name;
    // The locale's decimal sign and group separator.
    NumberFormat format;
    const char* text;
    // Expected double, or 0 when the text must be rejected.
    double value;
};

class ReadMeasureLocale : public testing::TestWithParam<LocaleReadCase> {};

// The same bit-exact check as ReadMeasurePlain, with the user's separators.
TEST_P(ReadMeasureLocale, ReadsTheUsersSeparators) {
    // The same reader as above, given the row's separators instead of the default point.
    const double value = measure::readMeasure(GetParam().text, GetParam().format);
    EXPECT_EQ(bits(value), bits(GetParam().value)) << value;
}

// Groups must be three digits after a first group of one to three, and may only appear before the
// decimal sign. An empty decimal sign falls back to a point. A plain typed space is accepted for
// the French narrow space, but a space of any kind groups nothing in a locale whose separator is
// not a space.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadMeasureLocale,
    testing::Values(
        LocaleReadCase{"german_comma", kGerman, "25,4", 25.4},
        LocaleReadCase{"german_point_is_a_group", kGerman, "1.234,5", 1234.5},
        LocaleReadCase{"german_point_alone_is_no_decimal", kGerman, "25.4", 0},
        LocaleReadCase{"german_trailing_comma", kGerman, "25,", 25},
        LocaleReadCase{"german_exponent", kGerman, "2,5e3", 2500},
        LocaleReadCase{"french_narrow_space_group", kFrench, "1\u202F234,5", 1234.5},
        LocaleReadCase{"french_typed_space_group", kFrench, "1 234,5", 1234.5},
        LocaleReadCase{"french_space_not_in_threes", kFrench, "12 34", 0},
        LocaleReadCase{"english_groups", kEnglish, "1,234,567.5", 1234567.5},
        LocaleReadCase{"english_group_of_two", kEnglish, "1,5", 0},
        LocaleReadCase{"english_first_group_too_long", kEnglish, "1234,567", 0},
        LocaleReadCase{"english_group_after_point", kEnglish, "1.234,567", 0},
        LocaleReadCase{"english_leading_group", kEnglish, ",234", 0},
        LocaleReadCase{"english_trailing_group", kEnglish, "1,", 0},
        LocaleReadCase{"english_negative_groups", kEnglish, "-12,345", -12345},
        LocaleReadCase{"multibyte_group", kSwissQuote, "1\u2019234.5", 1234.5},
        LocaleReadCase{"multibyte_decimal", NumberFormat{"\u066B", ""}, "3\u066B25", 3.25},
        LocaleReadCase{"empty_decimal_means_point", NumberFormat{"", ""}, "3.25", 3.25},
        // Spaces group digits only where the locale groups with a space.
        LocaleReadCase{"german_space_is_no_group", kGerman, "12 500,5", 0},
        LocaleReadCase{"german_no_break_space_is_no_group", kGerman, "12\u00A0500,5", 0},
        LocaleReadCase{"english_narrow_space_is_no_group", kEnglish, "12\u202F500.5", 0},
        LocaleReadCase{"swiss_no_break_space_is_no_group", kSwissQuote, "1\u00A0234.5", 0},
        LocaleReadCase{"plain_no_break_space_is_no_group", NumberFormat{}, "12\u00A0500", 0},
        LocaleReadCase{"ungrouped_comma_space_is_no_group", NumberFormat{",", ""}, "12 500,5", 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Where the locale groups with a space, each of the spaces a spreadsheet or a
// keyboard may give stands for it, and only between groups of three.
struct SpaceGroupFormat {
    // Format name, the first half of each combined test name.
    const char* name;
    // Decimal sign and space-like group separator.
    NumberFormat format;
};

struct SpaceGroupCase {
    // Row name, the second half of each combined test name.
    const char* name;
    // The text with its decimal sign written as a comma; the test swaps in the format's own sign.
    const char* text;
    // The parsed value, or nullopt when readNumber must reject the text.
    std::optional<double> value;
};

// Four space-grouping formats, three with a decimal comma and one with a point. Every case below
// runs under each of them.
const SpaceGroupFormat kSpaceGroupFormats[] = {
    {"narrow_no_break", kFrench},
    {"no_break", NumberFormat{",", "\u00A0"}},
    {"plain_space", NumberFormat{",", " "}},
    {"no_break_with_point", NumberFormat{".", "\u00A0"}},
};

// Written with a decimal comma; the rows run with the format's own sign.
const SpaceGroupCase kSpaceGroupCases[] = {
    {"no_break_space", "12\u00A0500,5", 12500.5},
    {"narrow_no_break_space", "12\u202F500,5", 12500.5},
    {"plain_space", "12 500,5", 12500.5},
    {"no_decimals", "12\u00A0500", 12500},
    {"three_groups", "1\u202F234\u202F567", 1234567},
    {"mixed_spaces", "1\u00A0234\u202F567 890,25", 1234567890.25},
    {"negative", "-12\u00A0500,5", -12500.5},
    {"negative_narrow", "-1\u202F000", -1000},
    {"plus_sign", "+12 500", 12500},
    {"exponent", "12\u00A0500,5e-1", 1250.05},
    {"plain_blanks_around", " 12\u00A0500,5\t", 12500.5},
    {"last_group_of_two", "12\u00A050,5", std::nullopt},
    {"first_group_of_four", "1\u00A02345", std::nullopt},
    {"plain_first_group_of_four", "1 2345", std::nullopt},
    {"plain_last_group_of_two", "12 50,5", std::nullopt},
    {"narrow_middle_group_of_two", "1\u202F23\u202F456", std::nullopt},
    {"two_spaces_between", "12\u00A0\u202F500", std::nullopt},
    {"no_break_at_start", "\u00A012 500,5", std::nullopt},
    {"narrow_at_start", "\u202F500", std::nullopt},
    {"no_break_at_end", "12 500\u00A0", std::nullopt},
    {"narrow_at_end", "12\u00A0500,5\u202F", std::nullopt},
    {"before_the_decimal_sign", "12\u00A0500\u00A0,5", std::nullopt},
    {"after_the_decimal_sign", "12,500\u00A0000", std::nullopt},
    {"after_the_sign", "-\u00A0500", std::nullopt},
    {"lone_space", "\u202F", std::nullopt},
    {"other_space", "12\u2009500", std::nullopt},
};

class ReadSpaceGroups
    : public testing::TestWithParam<std::tuple<SpaceGroupFormat, SpaceGroupCase>> {};

TEST_P(ReadSpaceGroups, TakesEverySpaceBetweenGroupsOfThree) {
    // Each parameter is one format paired with one case from the Combine product.
    const auto& [format, row] = GetParam();
    // A copy, because the decimal sign is swapped in before reading.
    std::string text = row.text;
    if (const std::size_t comma = text.find(','); comma != std::string::npos)
        text.replace(comma, 1, format.format.decimal);
    // Unlike readMeasure, readNumber returns an empty optional on rejection, so a rejected text
    // can be told apart from a typed zero.
    const std::optional<double> value = measure::readNumber(text, format.format);
    // Asserting first stops the test before *row.value is read when the case expects nothing.
    ASSERT_EQ(value.has_value(), row.value.has_value()) << (value ? *value : 0);
    if (value) {
        EXPECT_EQ(bits(*value), bits(*row.value)) << *value;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadSpaceGroups,
                         testing::Combine(testing::ValuesIn(kSpaceGroupFormats),
                                          testing::ValuesIn(kSpaceGroupCases)),
                         [](const auto& row) {
                             // Joins the two names, for example "plain_space_negative", so all 4 x
                             // 26 = 104 combined tests are distinct.
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

// ---------------------------------------------------------------- readLeadingNumber

class ReadLeadingNumberTest : public testing::TestWithParam<ReadCase> {};

// Named after the longest leading number: text after the number is ignored rather than rejected.
TEST_P(ReadLeadingNumberTest, ReadsTheLongestLeadingNumber) {
    // Returns a plain double; text with no leading number gives 0.
    const double value = measure::readLeadingNumber(GetParam().text);
    EXPECT_EQ(bits(value), bits(GetParam().value)) << value;
}

// Leading blanks, including tab and newline, are skipped. Spaces after a sign and between digits
// are passed over, so "1 2" reads as 12 and "1 e - 3" as 0.001, but a carriage return ends the
// number. The number stops at the first character that cannot continue it: "3/4" gives 3 and
// "1.2.3" gives 1.2. An exponent with no digits is dropped, leaving "1e" as 1, while a second sign
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadLeadingNumberTest,
    testing::Values(
        ReadCase{"empty", "", 0}, ReadCase{"letters", "abc", 0}, ReadCase{"lone_minus", "-", 0},
        ReadCase{"lone_point", ".", 0}, ReadCase{"fraction_text", "3/4", 3},
        ReadCase{"blank_between_digits", "1 2", 12}, ReadCase{"comma_stops", "1,5", 1},
        ReadCase{"unit_after", "2.5mm", 2.5}, ReadCase{"leading_blanks", " \t\n8", 8},
        ReadCase{"blank_after_sign", "- 5", -5}, ReadCase{"plus_sign", "+5", 5},
        ReadCase{"plus_and_blank", "+ 5 0", 50}, ReadCase{"blanks_in_fraction", "0 . 2 5", 0.25},
        ReadCase{"leading_point", ".75", 0.75}, ReadCase{"second_point_stops", "1.2.3", 1.2},
        ReadCase{"exponent", "1e3", 1000}, ReadCase{"capital_exponent", "1E3", 1000},
        ReadCase{"exponent_with_blanks", "1 e - 3", 0.001},
        ReadCase{"exponent_without_digits", "1e", 1}, ReadCase{"exponent_sign_only", "1e+", 1},
        ReadCase{"exponent_then_letters", "2eX", 2}, ReadCase{"trailing_blanks", "7  ", 7},
        ReadCase{"carriage_return_stops", "1\r2", 1}, ReadCase{"sign_then_letters", "-x", 0},
        ReadCase{"two_signs", "+-3", 0}, ReadCase{"overflow", "1e400", kInf},
        ReadCase{"negative_underflow", "-1e-400", -0.0},
        ReadCase{"huge_exponent_with_blanks", "1e 99999999999999999999", kInf}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------- public decimal data

// Each line: float16, float32 and float64 bits in hex, then the text.
class DecimalData : public testing::TestWithParam<const char*> {};

// Each file pairs a decimal text with the bits of its correctly rounded double, and both readers
// must agree on every line.
TEST_P(DecimalData, BothReadersGiveTheCorrectlyRoundedDouble) {
    // The data directory comes from a macro defined by the build.
    const std::string path = std::string(VELMORA_TESTDATA "/parse-number-fxx/") + GetParam();
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::string line;
    std::size_t count = 0;
    std::size_t failures = 0;
    while (std::getline(file, line)) {
        // A line needs more than 31 characters so that the text after the three hex fields is not
        // empty.
        ASSERT_GT(line.size(), 31u) << line;
        // The float16 field takes 4 hex digits, the float32 field 8, and each field is followed by
        // a space. That puts the 16-digit float64 field at offsets 14 to 29 and the text at 31.
        const auto expected = std::stoull(line.substr(14, 16), nullptr, 16);
        // A view into the line, valid only until the next getline overwrites it.
        const std::string_view text = std::string_view(line).substr(31);
        ++count;
        // Both readers must yield exactly the expected bits; readLeadingNumber on a bare number
        // must match readMeasure.
        if (bits(measure::readMeasure(text)) != expected ||
            bits(measure::readLeadingNumber(text)) != expected) {
            // Every miss is counted but only the first ten are printed, so a broken reader does
            // not flood the log with thousands of lines.
            if (++failures <= 10) ADD_FAILURE() << path << ": " << line;
        }
    }
    EXPECT_EQ(failures, 0u);
    // Stops a file that reads as empty from passing with no lines checked.
    EXPECT_GT(count, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, DecimalData,
                         testing::Values("exhaustive-float16.txt", "freetype-2-7.txt",
                                         "google-wuffs.txt", "lemire-fast-float.txt",
                                         "more-test-cases.txt", "tencent-rapidjson.txt"),
                         [](const auto& row) {
                             // Test names allow only letters, digits and underscores, so
                             // "more-test-cases.txt" becomes "more_test_cases_txt".
                             std::string name = row.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// ---------------------------------------------------------------- conversions

struct Written {
    // Each member is the exact Round3Dec text expected for the line's field of the same name.
    const char* feet;
    const char* inches;
    const char* mm;
    const char* nScaleM;
    const char* nScaleI;
};

// Compares all five fields of a line as Round3Dec would show them.
void expectWritten(const measure::LineValues& line, const Written& text) {
    EXPECT_EQ(measure::Round3Dec(line.feet), text.feet);
    EXPECT_EQ(measure::Round3Dec(line.inches), text.inches);
    EXPECT_EQ(measure::Round3Dec(line.mm), text.mm);
    EXPECT_EQ(measure::Round3Dec(line.nScaleM), text.nScaleM);
    EXPECT_EQ(measure::Round3Dec(line.nScaleI), text.nScaleI);
}

// 25.4 mm is one inch. At the default ratio the model length is 25.4 / 160 = 0.15875 mm, written
// "0.159", and 1 / 160 = 0.00625 model inches, written "0.006".
TEST(Conversions, FromMillimetres) {
    const auto inch = measure::lineFromMM(25.4);
    EXPECT_EQ(inch.feet, 0);
    EXPECT_EQ(inch.inches, 1);
    EXPECT_EQ(bits(inch.mm), bits(25.4));
    expectWritten(inch, {"0.000", "1.000", "25.400", "0.159", "0.006"});

    // 1000 mm is 39.370 inches, which is 3 ft 3.370 in; 1000 / 160 = 6.25 model mm.
    const auto metre = measure::lineFromMM(1000);
    EXPECT_EQ(metre.feet, 3);
    EXPECT_EQ(metre.nScaleM, 6.25);
    expectWritten(metre, {"3.000", "3.370", "1000.000", "6.250", "0.246"});

    // A negative length gives negative inches and a "-.159" style text, with feet left at zero.
    const auto negative = measure::lineFromMM(-25.4);
    EXPECT_EQ(negative.inches, -1);
    expectWritten(negative, {"0.000", "-1.000", "-25.400", "-.159", "-.006"});

    // Feet truncate toward zero and inches keep the sign of the length.
    const auto longNegative = measure::lineFromMM(-400);
    // -400 mm is -15.748 inches, so feet truncate to -1 and the remaining -3.748 inches keep the
    // minus sign.
    EXPECT_EQ(longNegative.feet, -1);
    expectWritten(longNegative, {"-1.000", "-3.748", "-400.000", "-2.500", "-.098"});
}

TEST(Conversions, FromFeetAndInches) {
    // 10 ft is 120 inches, or 3048 mm; 120 / 160 = 0.75 model inches and 3048 / 160 = 19.05 model
    // mm.
    const auto tenFeet = measure::lineFromFeetInches(10, 0);
    EXPECT_EQ(tenFeet.mm, 3048);
    EXPECT_EQ(tenFeet.nScaleI, 0.75);
    expectWritten(tenFeet, {"10.000", "0.000", "3048.000", "19.050", "0.750"});

    // 2 ft plus 30 in is 54 inches, or 1371.6 mm. The inches stay 30 as passed and are not folded
    // into feet; 54 / 160 = 0.3375 is written "0.338".
    const auto mixed = measure::lineFromFeetInches(2, 30);
    EXPECT_EQ(bits(mixed.feet), bits(2));
    EXPECT_EQ(bits(mixed.inches), bits(30));
    expectWritten(mixed, {"2.000", "30.000", "1371.600", "8.572", "0.338"});
}

TEST(Conversions, FromNScale) {
    // One model inch times 160 is 160 inches: 4064 mm, or 13 ft 4 in, and 25.4 model mm.
    const auto inch = measure::lineFromNScaleI(1);
    EXPECT_EQ(inch.nScaleM, 25.4);
    EXPECT_EQ(inch.mm, 4064);
    EXPECT_EQ(inch.feet, 13);
    EXPECT_EQ(inch.inches, 4);

    // 19.05 model mm times 160 gives exactly 3048 mm, or 10 ft.
    const auto tenFeet = measure::lineFromNScaleM(19.05);
    // The model inches come out one unit in the last place above 0.75, yet the prototype fields
    // above are still exact, and Round3Dec shows "0.750".
    EXPECT_EQ(tenFeet.nScaleI, std::nextafter(0.75, 1.0));
    EXPECT_EQ(tenFeet.mm, 3048);
    EXPECT_EQ(tenFeet.feet, 10);
    EXPECT_EQ(tenFeet.inches, 0);
    expectWritten(tenFeet, {"10.000", "0.000", "3048.000", "19.050", "0.750"});

    // 20000 N scale millimetres are 3.2 km of prototype.
    expectWritten(measure::lineFromNScaleM(20000),
                  {"10498.000", "8.252", "3200000.000", "20000.000", "787.402"});
}

TEST(Conversions, RegressionFusedMultiplyAddChangesTheLastBit) {
    // 0.1 + 0.7 * 12 rounds the product before the sum; a fused multiply-add
    // would give 8.5 and millimetres one unit in the last place higher.
    const auto line = measure::lineFromFeetInches(0.7, 0.1);
    // The three derived values are pinned to exact bits. A build that contracted the multiply and
    // add into one fused operation would change them and fail here.
    EXPECT_EQ(bits(line.mm), 0x406afccccccccccbu);
    EXPECT_EQ(bits(line.nScaleI), 0x3fab333333333332u);
    EXPECT_EQ(bits(line.nScaleM), 0x3ff5970a3d70a3d6u);
}

// The field a line was built from must hold the passed value bit for bit, including a subnormal
// and infinity, so no round trip through other units may alter it.
TEST(Conversions, GiveTheMeasurePassedInBackUnchanged) {
    for (const double value : {0.1, -3.7, 1e300, 5e-324, kInf}) {
        EXPECT_EQ(bits(measure::lineFromMM(value).mm), bits(value));
        EXPECT_EQ(bits(measure::lineFromNScaleM(value).nScaleM), bits(value));
        EXPECT_EQ(bits(measure::lineFromNScaleI(value).nScaleI), bits(value));
    }
}

// ---------------------------------------------------------------- scales

measure::LineValues convert(int conversion, double value, double other, double ratio) {
    // Codes 0 to 2 pick millimetres, model millimetres and model inches; code 3 or any other value
    // picks feet and inches, with other as the inches.
    switch (conversion) {
        case 0:
            return measure::lineFromMM(value, ratio);
        case 1:
            return measure::lineFromNScaleM(value, ratio);
        case 2:
            return measure::lineFromNScaleI(value, ratio);
        default:
            return measure::lineFromFeetInches(value, other, ratio);
    }
}

// The same dispatch as convert but with no ratio argument, so each function's default ratio
// applies.
measure::LineValues convertAtDefault(int conversion, double value, double other) {
    switch (conversion) {
        case 0:
            return measure::lineFromMM(value);
        case 1:
            return measure::lineFromNScaleM(value);
        case 2:
            return measure::lineFromNScaleI(value);
        default:
            return measure::lineFromFeetInches(value, other);
    }
}

// All five fields must match bit for bit; both values are printed on a mismatch.
void expectSameBits(const measure::LineValues& got, const measure::LineValues& want) {
    EXPECT_EQ(bits(got.feet), bits(want.feet)) << got.feet << " " << want.feet;
    EXPECT_EQ(bits(got.inches), bits(want.inches)) << got.inches << " " << want.inches;
    EXPECT_EQ(bits(got.mm), bits(want.mm)) << got.mm << " " << want.mm;
    EXPECT_EQ(bits(got.nScaleM), bits(want.nScaleM)) << got.nScaleM << " " << want.nScaleM;
    EXPECT_EQ(bits(got.nScaleI), bits(want.nScaleI)) << got.nScaleI << " " << want.nScaleI;
}

struct ConversionCase {
    // Row name, used as the test name.
    const char* name;
    // Selects the lineFrom function through convert and convertAtDefault.
    int conversion;  // 0 millimetres, 1 model millimetres, 2 model inches, 3 feet and inches
    // The length passed in, in the conversion's own unit.
    double value;
    // The inches for code 3, ignored by the other codes.
    double other;
};

// The lengths of the conversion tests above, and the regression of the fused
// multiply-add.
constexpr ConversionCase kConversionCases[] = {
    {"mm_inch", 0, 25.4, 0},
    {"mm_metre", 0, 1000, 0},
    {"mm_negative_inch", 0, -25.4, 0},
    {"mm_negative_long", 0, -400, 0},
    {"nscale_mm_ten_feet", 1, 19.05, 0},
    {"nscale_mm_twenty_metres", 1, 20000, 0},
    {"nscale_mm_remainder_near_a_foot", 1, 131.445, 0},
    {"nscale_inch", 2, 1, 0},
    {"nscale_inch_three_quarters", 2, 0.75, 0},
    {"nscale_inch_negative", 2, -0.15, 0},
    {"feet_ten", 3, 10, 0},
    {"feet_mixed", 3, 2, 30},
    {"feet_fused_multiply_add", 3, 0.7, 0.1},
};

// One row per conversion: passing 160 is the same as passing no ratio.
class DefaultRatio : public testing::TestWithParam<ConversionCase> {};

// For each of the 13 conversion rows, an explicit ratio of 160 must give the same bits as the
// default.
TEST_P(DefaultRatio, Is160) {
    const auto& row = GetParam();
    expectSameBits(convert(row.conversion, row.value, row.other, 160),
                   convertAtDefault(row.conversion, row.value, row.other));
}

// One DefaultRatio test for each of the 13 rows in kConversionCases.
INSTANTIATE_TEST_SUITE_P(Table, DefaultRatio, testing::ValuesIn(kConversionCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The five numbers of a line at scales other than N, to the last bit: each
// row worked out once, outside this program, by the steps measure.h gives
// (IEEE doubles, round to nearest, one operation at a time), and written here
// as exact hexadecimal constants.
struct ScaledCase {
    // Scale and conversion joined, used as the test name.
    const char* name;
    // Selects the conversion exactly as in ConversionCase.
    int conversion;  // as in ConversionCase
    // The length passed in, in the conversion's own unit.
    double value;
    // The inches for feet-and-inches rows, zero elsewhere.
    double other;
    // The prototype-to-model ratio passed explicitly.
    double ratio;
    // All five expected fields, given in the order the aggregate lists them and compared bit for
    // bit.
    measure::LineValues expected;
};

class ConversionAtScale : public testing::TestWithParam<ScaledCase> {};

// Any deviation from the one-operation-at-a-time order, such as a reordered or fused step, shows
// up as a last-bit mismatch in these constants.
TEST_P(ConversionAtScale, GivesTheWorkedOutBits) {
    const auto& row = GetParam();
    expectSameBits(convert(row.conversion, row.value, row.other, row.ratio), row.expected);
}

// At HO every length above; at Z, British O and G one of each conversion.
constexpr ScaledCase kScaledCases[] = {
    {"HO_mm_inch",
     0,
     25.4,
     0.0,
     87.1,
     {0.0, 0x1.0000000000000p+0, 0x1.9666666666666p+4, 0x1.2a9e2054a5c4ap-2, 0x1.78361492f5201p-7}},
    {"HO_mm_metre",
     0,
     1000.0,
     0.0,
     87.1,
     {0x1.8000000000000p+1, 0x1.af5ebd7af5ec0p+1, 0x1.f400000000000p+9, 0x1.6f64d01783615p+3,
      0x1.cedbbb948d545p-2}},
    {"HO_mm_negative_inch",
     0,
     -25.4,
     0.0,
     87.1,
     {-0.0, -0x1.0000000000000p+0, -0x1.9666666666666p+4, -0x1.2a9e2054a5c4ap-2,
      -0x1.78361492f5201p-7}},
    {"HO_mm_negative_long",
     0,
     -400.0,
     0.0,
     87.1,
     {-0x1.0000000000000p+0, -0x1.dfbf7efdfbf80p+1, -0x1.9000000000000p+8, -0x1.25ea4012cf811p+2,
      -0x1.724962dd3ddd1p-3}},
    {"HO_nscale_mm_ten_feet",
     1,
     19.05,
     0.0,
     87.1,
     {0x1.4000000000000p+2, 0x1.54cccccccccd0p+2, 0x1.9ed051eb851ebp+10, 0x1.30ccccccccccdp+4,
      0x1.8000000000001p-1}},
    {"HO_nscale_mm_twenty_metres",
     1,
     20000.0,
     0.0,
     87.1,
     {0x1.6530000000000p+12, 0x1.56ad5ab570000p+1, 0x1.a94b000000000p+20, 0x1.3880000000000p+14,
      0x1.89b366cd9b367p+9}},
    {"HO_nscale_mm_remainder_near_a_foot",
     1,
     131.445,
     0.0,
     87.1,
     {0x1.2800000000000p+5, 0x1.af851eb851e80p+2, 0x1.65c6e04189374p+13, 0x1.06e3d70a3d70ap+7,
      0x1.4b33333333333p+2}},
    {"HO_nscale_inch",
     2,
     1.0,
     0.0,
     87.1,
     {0x1.c000000000000p+2, 0x1.8ccccccccccc0p+1, 0x1.148ae147ae147p+11, 0x1.9666666666666p+4,
      0x1.0000000000000p+0}},
    {"HO_nscale_inch_three_quarters",
     2,
     0.75,
     0.0,
     87.1,
     {0x1.4000000000000p+2, 0x1.54cccccccccc0p+2, 0x1.9ed051eb851eap+10, 0x1.30cccccccccccp+4,
      0x1.8000000000000p-1}},
    {"HO_nscale_inch_negative",
     2,
     -0.15,
     0.0,
     87.1,
     {-0x1.0000000000000p+0, -0x1.10a3d70a3d700p+0, -0x1.4bd9db22d0e55p+8, -0x1.e7ae147ae147ap+1,
      -0x1.3333333333333p-3}},
    {"HO_feet_ten",
     3,
     10.0,
     0.0,
     87.1,
     {0x1.4000000000000p+3, 0.0, 0x1.7d00000000000p+11, 0x1.17f43e4f5b686p+5,
      0x1.60b2b349c5ce1p+0}},
    {"HO_feet_mixed",
     3,
     2.0,
     30.0,
     87.1,
     {0x1.0000000000000p+1, 0x1.e000000000000p+4, 0x1.56e6666666666p+10, 0x1.f7ead68ed7bbdp+3,
      0x1.3d6da15bfed31p-1}},
    {"HO_feet_fused_multiply_add",
     3,
     0.7,
     0.1,
     87.1,
     {0x1.6666666666666p-1, 0x1.999999999999ap-4, 0x1.afccccccccccbp+7, 0x1.3d480259f020ep+1,
      0x1.8fb975dc24720p-4}},
    {"Z_mm_metre",
     0,
     1000.0,
     0.0,
     220.0,
     {0x1.8000000000000p+1, 0x1.af5ebd7af5ec0p+1, 0x1.f400000000000p+9, 0x1.22e8ba2e8ba2fp+2,
      0x1.6e7fe88b4515dp-3}},
    {"Z_nscale_mm_remainder_near_a_foot",
     1,
     131.445,
     0.0,
     220.0,
     {0x1.7800000000000p+6, 0x1.5000000000000p+3, 0x1.c3d7999999999p+14, 0x1.06e3d70a3d70ap+7,
      0x1.4b33333333333p+2}},
    {"Z_nscale_inch_three_quarters",
     2,
     0.75,
     0.0,
     220.0,
     {0x1.a000000000000p+3, 0x1.1fffffffffff0p+3, 0x1.05effffffffffp+12, 0x1.30cccccccccccp+4,
      0x1.8000000000000p-1}},
    {"Z_feet_mixed",
     3,
     2.0,
     30.0,
     220.0,
     {0x1.0000000000000p+1, 0x1.e000000000000p+4, 0x1.56e6666666666p+10, 0x1.8f02caf02caf0p+2,
      0x1.f6b0df6b0df6bp-3}},
    {"British_O_mm_metre",
     0,
     1000.0,
     0.0,
     43.5,
     {0x1.8000000000000p+1, 0x1.af5ebd7af5ec0p+1, 0x1.f400000000000p+9, 0x1.6fd0eb66fd0ebp+4,
      0x1.cf63ee1cf63eep-1}},
    {"British_O_nscale_mm_remainder_near_a_foot",
     1,
     131.445,
     0.0,
     43.5,
     {0x1.2000000000000p+4, 0x1.23999999999a0p+3, 0x1.655db851eb852p+12, 0x1.06e3d70a3d70ap+7,
      0x1.4b33333333333p+2}},
    {"British_O_nscale_inch_three_quarters",
     2,
     0.75,
     0.0,
     43.5,
     {0x1.0000000000000p+1, 0x1.13ffffffffffcp+3, 0x1.9e56666666665p+9, 0x1.30cccccccccccp+4,
      0x1.8000000000000p-1}},
    {"British_O_feet_mixed",
     3,
     2.0,
     30.0,
     43.5,
     {0x1.0000000000000p+1, 0x1.e000000000000p+4, 0x1.56e6666666666p+10, 0x1.f87f1e0387f1dp+4,
      0x1.3dcb08d3dcb09p+0}},
    {"G_mm_metre",
     0,
     1000.0,
     0.0,
     22.5,
     {0x1.8000000000000p+1, 0x1.af5ebd7af5ec0p+1, 0x1.f400000000000p+9, 0x1.638e38e38e38ep+5,
      0x1.bff1aa7154700p+0}},
    {"G_nscale_mm_remainder_near_a_foot",
     1,
     131.445,
     0.0,
     22.5,
     {0x1.2000000000000p+3, 0x1.0e00000000000p+3, 0x1.71b0666666666p+11, 0x1.06e3d70a3d70ap+7,
      0x1.4b33333333333p+2}},
    {"G_nscale_inch_three_quarters",
     2,
     0.75,
     0.0,
     22.5,
     {0x1.0000000000000p+0, 0x1.3800000000000p+2, 0x1.ac9ffffffffffp+8, 0x1.30cccccccccccp+4,
      0x1.8000000000000p-1}},
    {"G_feet_mixed",
     3,
     2.0,
     30.0,
     22.5,
     {0x1.0000000000000p+1, 0x1.e000000000000p+4, 0x1.56e6666666666p+10, 0x1.e7ae147ae147ap+5,
      0x1.3333333333333p+1}},
};

// One ConversionAtScale test for each row of kScaledCases.
INSTANTIATE_TEST_SUITE_P(Table, ConversionAtScale, testing::ValuesIn(kScaledCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Scales, NComesFirstAtTheDefaultRatio) {
    // The first preset must be N, so a default choice of preset matches the default ratio.
    EXPECT_EQ(measure::kScales[0].name, "N");
    EXPECT_EQ(measure::kScales[0].ratio, 160);
    // Passing the preset's own ratio must match the default bit for bit.
    expectSameBits(measure::lineFromMM(1000, measure::kScales[0].ratio), measure::lineFromMM(1000));
}

// Each preset's gauge is a number of its own, and its note, which the
// translators word, begins with the same gauge.
TEST(Scales, EachGaugeIsTheOneItsNoteNames) {
    // Each note must begin with the gauge written by writeRatio, for example 16.5 giving "16.5 mm
    // track", so the note and the number cannot drift apart.
    for (const measure::Scale& scale : measure::kScales) {
        EXPECT_GT(scale.gaugeMM, 0) << scale.name;
        // writeRatio is used here for a gauge in millimetres, not for a ratio.
        EXPECT_TRUE(scale.note.starts_with(measure::writeRatio(scale.gaugeMM) + " mm track"))
            << scale.name << ": " << scale.note;
    }
}

TEST(Scales, PresetsHaveDistinctRatiosInTheAcceptedRange) {
    // A ratio names its preset: a sheet file holds the ratio alone.
    std::vector<double> ratios;
    for (const measure::Scale& scale : measure::kScales) {
        // Every preset must lie within the accepted ratio range.
        EXPECT_GE(scale.ratio, measure::kMinRatio) << scale.name;
        EXPECT_LE(scale.ratio, measure::kMaxRatio) << scale.name;
        // Every note must have text.
        EXPECT_FALSE(scale.note.empty()) << scale.name;
        for (const double ratio : ratios) EXPECT_NE(ratio, scale.ratio) << scale.name;
        ratios.push_back(scale.ratio);
    }
}

// The list a modeller chooses from: the menu's thirteen in their order, then
// the others; each with its track gauge first in its note.
TEST(Scales, TheListInItsOrder) {
    // The expected name, ratio and gauge text for one preset.
    struct Row {
        std::string_view name;
        double ratio;
        std::string_view gauge;
    };
    // Twenty presets. Names repeat, with "G" appearing three times at 22.5, 24 and 29, so only the
    // ratio tells those presets apart.
    constexpr Row kList[] = {
        {"N", 160, "9 mm"},
        {"British N", 148, "9 mm"},
        {"Japanese N", 150, "9 mm"},
        {"2 mm finescale", 152, "9.42 mm"},
        {"Z", 220, "6.5 mm"},
        {"TT", 120, "12 mm"},
        {"HO", 87.1, "16.5 mm"},
        {"OO", 76.2, "16.5 mm"},
        {"S", 64, "22.5 mm"},
        {"O", 48, "32 mm"},
        {"British O", 43.5, "32 mm"},
        {"Gauge 1", 32, "45 mm"},
        {"G", 22.5, "45 mm"},
        {"Continental O", 45, "32 mm"},
        {"Japanese HO", 80, "16.5 mm"},
        {"3 mm", 101.6, "12 mm"},
        {"T", 450, "3 mm"},
        {"Fn3", 20.3, "45 mm"},
        {"G", 24, "45 mm"},
        {"G", 29, "45 mm"},
    };
    // Asserted, so the indexed loop cannot run past the end of kScales.
    ASSERT_EQ(std::size(measure::kScales), std::size(kList));
    // The first 13 entries form the menu.
    EXPECT_EQ(measure::kMenuScales, 13);
    for (std::size_t i = 0; i < std::size(kList); ++i) {
        EXPECT_EQ(measure::kScales[i].name, kList[i].name) << i;
        EXPECT_EQ(measure::kScales[i].ratio, kList[i].ratio) << i;
        // The prefix length is the gauge text plus 6 characters for " track"; "9 mm" gives the
        // 10-character prefix "9 mm track".
        EXPECT_EQ(measure::kScales[i].note.substr(0, kList[i].gauge.size() + 6),
                  std::string(kList[i].gauge) + " track")
            << i;
    }
    // Index 6 is HO and index 7 is OO, whose notes are checked in full.
    EXPECT_EQ(measure::kScales[6].note, "16.5 mm track; 3.5 mm to the foot");
    EXPECT_EQ(measure::kScales[7].note, "16.5 mm track; 4 mm to the foot, Britain");
}

TEST(Scales, ModelLengthsFollowTheRatio) {
    // HO: 87.1 prototype metres stand for one model metre.
    const auto ho = measure::lineFromMM(87100, 87.1);
    expectWritten(ho, {"285.000", "9.134", "87100.000", "1000.000", "39.370"});
    // One model inch in G is 22.5 prototype inches.
    const auto g = measure::lineFromNScaleI(1, 22.5);
    expectWritten(g, {"1.000", "10.500", "571.500", "25.400", "1.000"});
}

// ---------------------------------------------------------------- writeRatio

struct RatioCase {
    // Row name, used as the test name.
    const char* name;
    // The ratio to write.
    double ratio;
    // The exact text expected.
    const char* text;
};

class WriteRatioTest : public testing::TestWithParam<RatioCase> {};

// Shortest digits that read back to the same double, never in exponent form: 1e6 is "1000000", and
// the double just above 160 needs 17 significant digits.
TEST_P(WriteRatioTest, WritesTheShortestTextWithoutExponent) {
    EXPECT_EQ(measure::writeRatio(GetParam().ratio), GetParam().text);
}

// kMinRatio and kMaxRatio are expected to be written as "1" and "100000".
INSTANTIATE_TEST_SUITE_P(
    Table, WriteRatioTest,
    testing::Values(RatioCase{"n", 160, "160"}, RatioCase{"ho", 87.1, "87.1"},
                    RatioCase{"tenth", 20.3, "20.3"}, RatioCase{"british_o", 43.5, "43.5"},
                    RatioCase{"smallest", measure::kMinRatio, "1"},
                    RatioCase{"largest_no_exponent", measure::kMaxRatio, "100000"},
                    RatioCase{"next_above_160", std::nextafter(160.0, kInf), "160.00000000000003"},
                    RatioCase{"sum_of_tenths", 0.1 + 0.2, "0.30000000000000004"},
                    RatioCase{"million", 1e6, "1000000"}, RatioCase{"infinity", kInf, "inf"},
                    RatioCase{"nan", std::numeric_limits<double>::quiet_NaN(), "nan"}),
    [](const auto& row) { return std::string(row.param.name); });

// Every tenth from 1.0 to 100000.0, which is kMinRatio to kMaxRatio by the table above, must be
// written in its short decimal form.
TEST(WriteRatio, EveryTenthOfTheAcceptedRangeReadsBack) {
    // k / 10 is the correctly rounded double of the decimal "k/10", whose
    // digits are the shortest that read back to it.
    std::size_t failures = 0;
    for (int k = 10; k <= 1000000; ++k) {
        const double ratio = k / 10.0;
        // The expected text is built from the integer k, so it does not depend on how doubles are
        // formatted: k = 871 gives "87.1" and k = 1600 gives "160".
        std::string want = std::to_string(k / 10);
        if (k % 10 != 0) {
            want += '.';
            want += std::to_string(k % 10);
        }
        const std::string text = measure::writeRatio(ratio);
        // readMeasure must also read the text back to the identical bits; only the first ten
        // failures are reported.
        if ((text != want || bits(measure::readMeasure(text)) != bits(ratio)) && ++failures <= 10)
            ADD_FAILURE() << k << ": " << text;
    }
    EXPECT_EQ(failures, 0u);
}

// ---------------------------------------------------------------- writeFeetInches

struct FeetInchesCase {
    // Row name, used as the test name.
    const char* name;
    // Whole feet passed in.
    double feet;
    // The remaining inches passed in.
    double inches;
    // The expected feet text.
    const char* feetText;
    // The expected inches text.
    const char* inchesText;
};

class WriteFeetInchesTest : public testing::TestWithParam<FeetInchesCase> {};

TEST_P(WriteFeetInchesTest, NeverShowsAWholeFootOfInches) {
    // Returns the two texts in its feet and inches members.
    const auto text = measure::writeFeetInches(GetParam().feet, GetParam().inches);
    EXPECT_EQ(text.feet, GetParam().feetText);
    EXPECT_EQ(text.inches, GetParam().inchesText);
}

// A quiet NaN for the non-finite rows here and in the later tables.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// When the inches would round to 12.000, one foot carries away from zero and the inches become
// "0.000". For example, 11.9995 times 1000 is 11999.5, which ties to even 12000, so 9 ft becomes
// "10.000". Non-finite feet force the inches to "0.000".
INSTANTIATE_TEST_SUITE_P(
    Table, WriteFeetInchesTest,
    testing::Values(FeetInchesCase{"plain", 3, 3.3700787, "3.000", "3.370"},
                    FeetInchesCase{"zero", 0, 0, "0.000", "0.000"},
                    FeetInchesCase{"negative_inch", 0, -1, "0.000", "-1.000"},
                    FeetInchesCase{"just_below_carry", 9, 11.9994, "9.000", "11.999"},
                    FeetInchesCase{"half_to_even_carries", 9, 11.9995, "10.000", "0.000"},
                    FeetInchesCase{"just_below_twelve", 9, 11.99999999999999, "10.000", "0.000"},
                    FeetInchesCase{"negative_carries", -1, -11.999999999999996, "-2.000", "0.000"},
                    FeetInchesCase{"negative_below_a_foot_carries", 0, -11.9996, "-1.000", "0.000"},
                    FeetInchesCase{"negative_zero_feet_carry", -0.0, -11.9996, "-1.000", "0.000"},
                    FeetInchesCase{"negative_just_below_carry", -2, -11.9994, "-2.000", "-11.999"},
                    // A remainder of a foot or more is no conversion's, and is written as it is.
                    FeetInchesCase{"above_a_foot", 1, 12.5, "1.000", "12.500"},
                    FeetInchesCase{"infinite_feet", kInf, 12, "inf", "0.000"},
                    FeetInchesCase{"infinite_inches", 0, kInf, "0.000", "inf"},
                    FeetInchesCase{"negative_infinite_inches", 0, -kInf, "0.000", "-inf"},
                    FeetInchesCase{"nan_feet", kNaN, 11.9999, "nan", "0.000"},
                    FeetInchesCase{"nan_inches", 2, kNaN, "2.000", "nan"}),
    [](const auto& row) { return std::string(row.param.name); });

struct LineFeetInchesCase {
    // Row name, used as the test name.
    const char* name;
    int conversion;  // as in ConversionCase, at ratio 160
    // The length passed in, in the conversion's own unit.
    double value;
    // The expected feet text.
    const char* feetText;
    // The expected inches text.
    const char* inchesText;
    bool carries;  // Round3Dec alone would show a whole foot of inches
};

class LineFeetInchesTest : public testing::TestWithParam<LineFeetInchesCase> {};

// Beyond the expected texts, each row also states whether the carry path was taken, so the table
// shows that the carrying rows really depend on it.
TEST_P(LineFeetInchesTest, ShowsTheLinesFeetAndInches) {
    const auto& row = GetParam();
    // The other argument is 0, so feet-and-inches rows are not used here.
    const auto line = convertAtDefault(row.conversion, row.value, 0);
    const auto text = measure::writeFeetInches(line.feet, line.inches);
    EXPECT_EQ(text.feet, row.feetText);
    EXPECT_EQ(text.inches, row.inchesText);
    // For 0.75 model inches the expected text is 10 ft 0 in, yet the line's inches on their own
    // are written "12.000", so that row's carries is true.
    const std::string alone = measure::Round3Dec(line.inches);
    // The row's carries flag must match whether the inches on their own read as a whole foot.
    EXPECT_EQ(alone == "12.000" || alone == "-12.000", row.carries) << alone;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineFeetInchesTest,
    testing::Values(
        LineFeetInchesCase{"nscale_inch_three_quarters", 2, 0.75, "10.000", "0.000", true},
        LineFeetInchesCase{"nscale_inch_0_15", 2, 0.15, "2.000", "0.000", true},
        LineFeetInchesCase{"nscale_inch_0_3", 2, 0.3, "4.000", "0.000", true},
        LineFeetInchesCase{"nscale_inch_1_5", 2, 1.5, "20.000", "0.000", true},
        LineFeetInchesCase{"nscale_inch_negative_0_15", 2, -0.15, "-2.000", "0.000", true},
        LineFeetInchesCase{"nscale_mm_131_445", 1, 131.445, "69.000", "0.000", true},
        LineFeetInchesCase{"mm_metre", 0, 1000, "3.000", "3.370", false},
        LineFeetInchesCase{"mm_negative_inch", 0, -25.4, "0.000", "-1.000", false},
        LineFeetInchesCase{"nscale_inch", 2, 1, "13.000", "4.000", false}),
    [](const auto& row) { return std::string(row.param.name); });

// 20 presets times 40001 typed values times 2 conversions checks 1,600,040 lines.
TEST(WriteFeetInches, SweepOfNScaleLengthsAtEveryScale) {
    // Every model length with up to four decimals from -2 to 2, in inches and
    // in millimetres, at every preset scale: the inches never show a whole
    // foot, and the two texts together are the length to half a thousandth.
    std::size_t carried = 0;
    // Counts rows that break either rule; only the first ten are printed.
    std::size_t failures = 0;
    for (const measure::Scale& scale : measure::kScales) {
        for (int k = -20000; k <= 20000; ++k) {
            // Steps of 0.0001 from -2 to 2, exact in decimal though not in binary.
            const double typed = k / 10000.0;
            // Each typed value is taken both as model inches and as model millimetres.
            for (const auto& line : {measure::lineFromNScaleI(typed, scale.ratio),
                                     measure::lineFromNScaleM(typed, scale.ratio)}) {
                // The reference length in inches, taken from the line's millimetres.
                const double t = line.mm / 25.4;
                const auto text = measure::writeFeetInches(line.feet, line.inches);
                const std::string alone = measure::Round3Dec(line.inches);
                if (alone == "12.000" || alone == "-12.000") ++carried;
                // Rebuilds the shown length from the two texts: feet times 12 plus inches.
                const double shown =
                    measure::readMeasure(text.feet) * 12 + measure::readMeasure(text.inches);
                // Fails if the inches show a whole foot, or if the shown length is off by more
                // than the half-thousandth that three decimals allow. The extra 1e-9 absorbs
                // rounding in the double arithmetic of the check.
                if ((text.inches == "12.000" || text.inches == "-12.000" ||
                     !(std::fabs(shown - t) <= 0.0005 + 1e-9)) &&
                    ++failures <= 10)
                    ADD_FAILURE() << scale.name << " " << typed << ": " << text.feet << " ft "
                                  << text.inches << " in, length " << t;
            }
        }
    }
    // Every line must pass both rules.
    EXPECT_EQ(failures, 0u);
    // The sweep reaches the remainders that round to a whole foot.
    EXPECT_GT(carried, 0u);
}

// ---------------------------------------------------------------- writeInches64

struct Inches64Case {
    // Row name, used as the test name.
    const char* name;
    // The length in inches to write.
    double inches;
    // Whether whole feet are split out in front of the inches.
    bool withFeet;
    // The exact text expected.
    const char* text;
};

class WriteInches64Test : public testing::TestWithParam<Inches64Case> {};

// The length rounds to the nearest 64th, ties going to the even 64th, and the fraction is reduced.
// With withFeet, whole feet are split out in front.
TEST_P(WriteInches64Test, WritesTheNearest64th) {
    EXPECT_EQ(measure::writeInches64(GetParam().inches, GetParam().withFeet), GetParam().text);
}

// 1e300 inches, whole, and in feet, which no double holds.
constexpr const char* kOneE300Inches =
    "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371"
    "3750804478640437044438328838781769425232353604305756447921847867069828483872009265758037"
    "3783023379478809005936895323497079994508111903896764088007465274278014249457925878882005"
    "6842838115669472196386865459400540160 in";
// The exact quotient of the double by 12 in whole feet, leaving "0 in".
constexpr const char* kNegativeOneE300Feet =
    "-833333333333333377087300212670350207253723817590132629096545096259835381657423496488642"
    "8125670398867030870365274032318141187693628003588130373268206555891523736560007721465031"
    "1485852816232340838280746102914233328756759919913970073339554395231678541214938232401671"
    "403569842972456016365572121616711680 ft 0 in";

// Worked ties: 3/128 is 1.5 64ths, which goes to even 2 and reads 1/32. 7/128 is 3.5 64ths, which
// goes to 4 and reads 1/16. 11 + 127/128 is 11 and 63.5 64ths, which rounds to 12 inches, so with
// feet it carries to "1 ft 0 in". 2^51 + 0.5 divided by 12 leaves 187649984473770 ft and 8 1/2 in.
// Negatives that round to zero lose their sign.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteInches64Test,
    testing::Values(Inches64Case{"zero", 0, false, "0 in"},
                    Inches64Case{"negative_zero", -0.0, true, "0 in"},
                    Inches64Case{"quarter", 0.25, false, "1/4 in"},
                    Inches64Case{"three_eighths", 0.375, true, "3/8 in"},
                    Inches64Case{"one_64th", 1.0 / 64, false, "1/64 in"},
                    Inches64Case{"odd_64ths_stay", 5.0 / 64, false, "5/64 in"},
                    Inches64Case{"half_reduced", 40.5, false, "40 1/2 in"},
                    Inches64Case{"three_quarters_reduced", 48.0 / 64, false, "3/4 in"},
                    Inches64Case{"whole_inches", 7, false, "7 in"},
                    Inches64Case{"no_feet_above_a_foot", 39.375, false, "39 3/8 in"},
                    Inches64Case{"feet_and_fraction", 39.375, true, "3 ft 3 3/8 in"},
                    Inches64Case{"under_a_foot", 3.375, true, "3 3/8 in"},
                    Inches64Case{"feet_and_fraction_only", 12.375, true, "1 ft 3/8 in"},
                    Inches64Case{"whole_feet", 120, true, "10 ft 0 in"},
                    Inches64Case{"nearest_below", 0.2460629921, false, "1/4 in"},
                    // An exact half of a 64th goes to the even 64th.
                    Inches64Case{"half_to_even_zero", 1.0 / 128, false, "0 in"},
                    Inches64Case{"half_up_to_even", 3.0 / 128, false, "1/32 in"},
                    Inches64Case{"half_down_to_even", 5.0 / 128, false, "1/32 in"},
                    Inches64Case{"half_up_to_sixteenth", 7.0 / 128, false, "1/16 in"},
                    Inches64Case{"just_past_half", 1.0 / 128 + 0x1p-40, false, "1/64 in"},
                    Inches64Case{"carries_into_the_inch", 63.5 / 64, false, "1 in"},
                    Inches64Case{"carries_into_the_foot", 11 + 127.0 / 128, true, "1 ft 0 in"},
                    Inches64Case{"twelve_without_feet", 11 + 127.0 / 128, false, "12 in"},
                    Inches64Case{"negative", -39.375, true, "-3 ft 3 3/8 in"},
                    Inches64Case{"negative_fraction", -0.375, false, "-3/8 in"},
                    Inches64Case{"negative_carries", -(11 + 127.0 / 128), true, "-1 ft 0 in"},
                    Inches64Case{"negative_half_to_even", -3.0 / 128, false, "-1/32 in"},
                    Inches64Case{"negative_rounds_to_zero", -1.0 / 256, true, "0 in"},
                    Inches64Case{"negative_half_to_zero", -1.0 / 128, false, "0 in"},
                    Inches64Case{"smallest_subnormal", 5e-324, true, "0 in"},
                    Inches64Case{"two_pow_51_plus_half", 0x1p51 + 0.5, false,
                                 "2251799813685248 1/2 in"},
                    Inches64Case{"two_pow_51_plus_half_feet", 0x1p51 + 0.5, true,
                                 "187649984473770 ft 8 1/2 in"},
                    // Beyond 2^53 the feet are exact integers that no double holds.
                    Inches64Case{"two_pow_60", 0x1p60, false, "1152921504606846976 in"},
                    Inches64Case{"two_pow_60_feet", 0x1p60, true, "96076792050570581 ft 4 in"},
                    Inches64Case{"two_pow_64_feet", 0x1p64, true, "1537228672809129301 ft 4 in"},
                    Inches64Case{"one_e300", 1e300, false, kOneE300Inches},
                    Inches64Case{"negative_one_e300_feet", -1e300, true, kNegativeOneE300Feet},
                    // Where Round3Dec writes no digits, neither does the ruler.
                    Inches64Case{"largest_double", std::numeric_limits<double>::max(), true, "inf"},
                    Inches64Case{"product_overflows", 1e306, false, "inf"},
                    Inches64Case{"negative_product_overflows", -1e306, true, "-inf"},
                    Inches64Case{"infinity", kInf, false, "inf"},
                    Inches64Case{"negative_infinity", -kInf, true, "-inf"},
                    Inches64Case{"nan", kNaN, true, "nan"}),
    [](const auto& row) { return std::string(row.param.name); });

// At the default ratio a metre is 39.370 inches, and 0.370 x 64 = 23.7 rounds to 24/64 = 3/8. The
// model inches are 0.246, and 0.246 x 64 = 15.75 rounds to 16/64 = 1/4.
TEST(WriteInches64, ShowsAMetreAtNScale) {
    const auto metre = measure::lineFromMM(1000);
    EXPECT_EQ(measure::writeInches64(metre.mm / 25.4, true), "3 ft 3 3/8 in");
    EXPECT_EQ(measure::writeInches64(metre.nScaleI, false), "1/4 in");
}

TEST(WriteInches64, AgreesWithRound3DecOnWhichValuesHaveDigits) {
    // Round3Dec's last finite products, and the first that overflow.
    const double last = std::numeric_limits<double>::max() / 1000;
    // The value just below, the boundary itself and the value just above are each tried with both
    // signs.
    for (const double value : {last, std::nextafter(last, kInf), std::nextafter(last, 0.0)}) {
        for (const double signedValue : {value, -value}) {
            const std::string round = measure::Round3Dec(signedValue);
            const std::string ruler = measure::writeInches64(signedValue, true);
            // A point in Round3Dec's text marks a finite product; otherwise the text is "inf" or
            // "-inf".
            const bool roundFinite = round.find('.') != std::string::npos;
            // The ruler ends in " in" exactly when Round3Dec writes digits, and otherwise gives
            // Round3Dec's own text.
            EXPECT_EQ(ruler.ends_with(" in"), roundFinite) << round << " / " << ruler;
            if (!roundFinite) {
                EXPECT_EQ(ruler, round);
            }
        }
    }
}

// -30 to 30 inches in thousandths, with and without feet: 120,002 texts, each parsed by hand and
// checked against its length.
TEST(WriteInches64, EveryThousandthOfAnInchIsWithinHalfA64th) {
    // Read the text back by hand: optional "-", optional "F ft ", then
    // "W", "W N/D" or "N/D", then " in".
    std::size_t failures = 0;
    for (int k = -30000; k <= 30000; ++k) {
        const double inches = k / 1000.0;
        for (const bool withFeet : {false, true}) {
            const std::string text = measure::writeInches64(inches, withFeet);
            std::string_view rest = text;
            // A minus sign is allowed only in front of everything.
            const bool negative = rest.starts_with('-');
            if (negative) rest.remove_prefix(1);
            // Defaults describe "0 in", and a denominator of 1 leaves a whole number unchanged.
            long long feet = 0, whole = 0, numerator = 0, denominator = 1;
            // Every text must end in " in"; when it does not, ok is already false and nothing is
            // removed.
            bool ok = rest.ends_with(" in");
            // Removes the unit only when it is present.
            rest.remove_suffix(ok ? 3 : 0);
            // Reads and consumes leading digits, returning -1 when there are none, so a missing
            // number also fails the checks that require it to be positive.
            const auto number = [&rest]() {
                long long n = 0;
                std::size_t i = 0;
                for (; i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])); ++i)
                    n = n * 10 + (rest[i] - '0');
                const bool any = i > 0;
                rest.remove_prefix(i);
                return any ? n : -1;
            };
            // The feet part must appear only when withFeet is set, and must be a positive count.
            if (const auto ft = rest.find(" ft "); ft != std::string_view::npos) {
                feet = number();
                ok = ok && withFeet && feet > 0 && rest.starts_with(" ft ");
                // The min keeps remove_prefix within bounds when rest is shorter than " ft ".
                rest.remove_prefix(std::min<std::size_t>(4, rest.size()));
            }
            // The whole inches, or the numerator when the text is a bare fraction.
            whole = number();
            // A space after the whole inches means a fraction follows, as in "3 3/8".
            if (rest.starts_with(' ')) {
                rest.remove_prefix(1);
                // The numerator of a mixed number.
                numerator = number();
                // A mixed number needs positive whole inches and a positive numerator.
                ok = ok && whole > 0 && numerator > 0;
            } else if (rest.starts_with('/')) {
                // In the bare "N/D" form, number() read the numerator into whole, so it is moved
                // over.
                numerator = whole;
                whole = 0;
                // A bare fraction needs a positive numerator.
                ok = ok && numerator > 0;
            }
            if (rest.starts_with('/')) {
                rest.remove_prefix(1);
                // The denominator after the slash.
                denominator = number();
                // Reduced: an odd numerator below a power of two up to 64.
                ok = ok && denominator > 1 && denominator <= 64 && 64 % denominator == 0 &&
                     numerator % 2 == 1 && numerator < denominator;
            }
            // Nothing may be left over, and with feet the inches must stay below 12.
            ok = ok && rest.empty() && whole >= 0 && (!withFeet || whole < 12);
            // A zero length must be written without a minus sign.
            ok = ok && !(negative && feet == 0 && whole == 0 && numerator == 0);
            // Rebuilds the shown length in inches from the parsed parts and the sign.
            const double shown = (negative ? -1 : 1) * (static_cast<double>(feet * 12 + whole) +
                                                        static_cast<double>(numerator) /
                                                            static_cast<double>(denominator));
            // Within 1/128 inch, half a 64th, of the length passed in.
            ok = ok && std::fabs(shown - inches) <= 1.0 / 128;
            if (!ok && ++failures <= 10) ADD_FAILURE() << inches << " " << withFeet << ": " << text;
        }
    }
    EXPECT_EQ(failures, 0u);
}

// ---------------------------------------------------------------- fractionDecimal

struct FractionCase {
    // Row name, used as the test name.
    const char* name;
    // The fraction's numerator.
    double numerator;
    // The fraction's denominator.
    double denominator;
    // The expected Round3Dec text of the quotient.
    const char* text;  // nullptr: no result
};

class FractionDecimalTest : public testing::TestWithParam<FractionCase> {};

// The quotient is returned only when the denominator is larger than 0.001 in magnitude.
TEST_P(FractionDecimalTest, DividesUnlessTheDenominatorIsTooSmall) {
    const auto result = measure::fractionDecimal(GetParam().numerator, GetParam().denominator);
    if (GetParam().text == nullptr) {
        // The streamed *result is evaluated only when the expectation fails, which is exactly when
        // a value is present.
        EXPECT_FALSE(result.has_value()) << *result;
    } else {
        // Asserted first, so *result is only read when a value is present.
        ASSERT_TRUE(result.has_value());
        // The quotient is compared as Round3Dec writes it.
        EXPECT_EQ(measure::Round3Dec(*result), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FractionDecimalTest,
                         testing::Values(FractionCase{"three_eighths", 3, 8, "0.375"},
                                         FractionCase{"one_third", 1, 3, "0.333"},
                                         FractionCase{"two_thirds", 2, 3, "0.667"},
                                         FractionCase{"five_sixteenths_to_even", 5, 16, "0.312"},
                                         FractionCase{"negative_quarter", -1, 4, "-.250"},
                                         FractionCase{"negative_denominator", 1, -4, "-.250"},
                                         FractionCase{"zero", 1, 0, nullptr},
                                         FractionCase{"at_the_bound", 1, 0.001, nullptr},
                                         FractionCase{"at_the_negative_bound", 1, -0.001, nullptr},
                                         FractionCase{"inside_the_bound", 1, -0.0005, nullptr},
                                         FractionCase{"just_past_the_bound", 1, 0.0011, "909.091"},
                                         FractionCase{"nan_denominator", 1,
                                                      std::numeric_limits<double>::quiet_NaN(),
                                                      nullptr},
                                         FractionCase{"five_million", 5000000, 1, "5000000.000"}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------- enlargement and copierPlan

TEST(Enlargement, IsTheSheetsRatioOverTheOther) {
    // N 1:160 to HO 1:87.1, and back.
    EXPECT_EQ(measure::writeHundredths(measure::copierPlan(measure::enlargement(160, 87.1))->total),
              "183.70");
    // 87.1 / 160 x 100 = 54.4375 percent, or 5443.75 hundredths, which rounds to 5444 and reads
    // "54.44".
    EXPECT_EQ(measure::writeHundredths(measure::copierPlan(measure::enlargement(87.1, 160))->total),
              "54.44");
    // The enlargement is the first ratio divided by the second, then times 100, in that order, bit
    // for bit. Going from N to HO gives 183.697, or 18370 hundredths, which reads "183.70".
    EXPECT_EQ(bits(measure::enlargement(160, 87.1)), bits(160 / 87.1 * 100));
}

struct PlanCase {
    // Row name, used as the test name.
    const char* name;
    // The enlargement in percent passed to copierPlan.
    double percent;
    // The enlargement rounded to hundredths of a percent.
    long long total;
    // How many copies at 200% come first.
    int fullSteps;
    // The final copy in hundredths of a percent.
    long long last;
};

class CopierPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(CopierPlanTest, SplitsEnlargementsAbove200Percent) {
    // Every row here must yield a plan.
    const auto plan = measure::copierPlan(GetParam().percent);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->total, GetParam().total);
    EXPECT_EQ(plan->fullSteps, GetParam().fullSteps);
    EXPECT_EQ(plan->last, GetParam().last);
}

// 1000% is 100000 hundredths: three copies at 200% make x8, then 12500 (125%). At 333.33 one
// doubling leaves 16666.5, and the tie takes 16667. Exactly 400 becomes one doubling then a 200%
// copy. At 400.01, 20000.5 rounds to 20000 rather than leaving a 100% copy. 1e9 hundredths over
// 2^16 is 15258.8, which becomes 15259.
INSTANTIATE_TEST_SUITE_P(
    Table, CopierPlanTest,
    testing::Values(PlanCase{"same_size", 100, 10000, 0, 10000},
                    PlanCase{"one_full_copy", 200, 20000, 0, 20000},
                    PlanCase{"rounds_to_200", 200.004, 20000, 0, 20000},
                    PlanCase{"just_above_200", 200.01, 20001, 1, 10001},
                    PlanCase{"tie_takes_the_larger_copy", 333.33, 33333, 1, 16667},
                    PlanCase{"three_full_copies", 1000, 100000, 3, 12500},
                    PlanCase{"exactly_400", 400, 40000, 1, 20000},
                    PlanCase{"no_copy_at_100_percent", 400.01, 40001, 1, 20000},
                    PlanCase{"n_to_ho", 160 / 87.1 * 100, 18370, 0, 18370},
                    PlanCase{"reduction_in_one_copy", 87.1 / 160 * 100, 5444, 0, 5444},
                    PlanCase{"small_reduction_in_one_copy", 22.5 / 220 * 100, 1023, 0, 1023},
                    PlanCase{"total_half_to_even", 150.125, 15012, 0, 15012},
                    PlanCase{"widest_ratios", 100000.0 / 1 * 100, 1000000000, 16, 15259},
                    PlanCase{"zero", 0, 0, 0, 0},
                    PlanCase{"rounds_to_zero_from_below", -0.001, 0, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CopierPlan, NoneForWhatNoCopierMakes) {
    // Below zero by more than rounding, NaN, infinity and a total far beyond any long long all
    // give no plan.
    EXPECT_FALSE(measure::copierPlan(-0.01).has_value());
    EXPECT_FALSE(measure::copierPlan(kNaN).has_value());
    EXPECT_FALSE(measure::copierPlan(kInf).has_value());
    EXPECT_FALSE(measure::copierPlan(0x1p60).has_value());
    // A percentage of 2^52 / 100 still gets a plan.
    EXPECT_TRUE(measure::copierPlan(0x1p52 / 100).has_value());
}

// The copies multiplied give the total to within half a hundredth of the last
// copy, enlarged by the 200% copies before it; every copy enlarges.
TEST(CopierPlan, CopiesMultiplyToTheTotal) {
    // Totals from 200.01% to 100000%, in steps of 7 hundredths.
    for (long long total = 20001; total <= 10000000; total += 7) {
        // Each percentage is the total in hundredths divided by 100.
        const auto plan = measure::copierPlan(static_cast<double>(total) / 100);
        ASSERT_TRUE(plan.has_value()) << total;
        // The plan's total must round back to the total that was asked for.
        ASSERT_EQ(plan->total, total);
        // Every total above 200% needs at least one copy at 200%.
        ASSERT_GE(plan->fullSteps, 1) << total;
        ASSERT_GT(plan->last, 10000) << total;
        // The last copy must lie above 100% and at most 200%.
        ASSERT_LE(plan->last, 20000) << total;
        // The product of the copies, in hundredths: for 33333, 16667 doubled once is 33334, one
        // hundredth over.
        const long long made = plan->last << plan->fullSteps;
        // The absolute difference between the made and the requested total.
        const long long off = made > total ? made - total : total - made;
        // The power of two of the copies at 200%, with the last one dropped
        // when it rounded to 100% counted too.
        int steps = 1;
        while (total > (20000LL << steps)) ++steps;
        // steps is the smallest count with total at most 20000 shifted left by it. The bound,
        // 2^(steps-1) hundredths, is half a hundredth of the last copy enlarged by those
        // doublings; for 33333, steps is 1 and the bound is 1.
        ASSERT_LE(off, 1LL << (steps - 1)) << total;
    }
}

struct HundredthsCase {
    // Row name, used as the test name.
    const char* name;
    // The count of hundredths to write.
    long long hundredths;
    // The exact text expected.
    const char* text;
};

class WriteHundredthsTest : public testing::TestWithParam<HundredthsCase> {};

TEST_P(WriteHundredthsTest, WritesTwoDecimals) {
    // Always two decimals after the point.
    EXPECT_EQ(measure::writeHundredths(GetParam().hundredths), GetParam().text);
}

// The extreme long long values are written in full, 9223372036854775807 as "92233720368547758.07",
// and the minimum keeps its last digit 8 as "-92233720368547758.08".
INSTANTIATE_TEST_SUITE_P(
    Table, WriteHundredthsTest,
    testing::Values(
        HundredthsCase{"zero", 0, "0.00"}, HundredthsCase{"one", 1, "0.01"},
        HundredthsCase{"tenth", 10, "0.10"}, HundredthsCase{"pads", 18370, "183.70"},
        HundredthsCase{"negative", -50, "-0.50"},
        HundredthsCase{"largest", std::numeric_limits<long long>::max(), "92233720368547758.07"},
        HundredthsCase{"smallest", std::numeric_limits<long long>::min(), "-92233720368547758.08"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
