// The lengths behind templates at true size: how long a line's strip is, how
// a strip wider than the paper is cut so that its pieces add up, and where
// the scale rule's marks stand.
#include "sheet/templates.h"

#include "measure/measure.h"
#include "sheet/line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using sheet::MarkSize;
using sheet::RuleMark;

sheet::ShownLine typed(MeasureColumn column, const std::string& text, double ratio) {
    sheet::Line line;
    line.source = column;
    line.typed = text;
    return sheet::showLine(line, ratio, {});
}

// ------------------------------------------------------------ strip length

TEST(StripLength, IsTheModelLengthTheLineShows) {
    // 10 ft at HO, as the model millimetres box shows it.
    const sheet::ShownLine shown = typed(MeasureColumn::Feet, "10", 87.1);
    ASSERT_EQ(shown[MeasureColumn::NScaleM], "34.994");
    EXPECT_EQ(sheet::stripLength(shown), shown.values->nScaleM);
    EXPECT_EQ(sheet::stripLength(typed(MeasureColumn::NScaleM, "12.5", 160)), 12.5);
}

TEST(StripLength, DropsTheSign) {
    EXPECT_EQ(sheet::stripLength(typed(MeasureColumn::MM, "-1000", 160)), 6.25);
}

TEST(StripLength, NoneWithoutALengthToCut) {
    EXPECT_EQ(sheet::stripLength(typed(MeasureColumn::MM, "0", 160)), std::nullopt);
    EXPECT_EQ(sheet::stripLength(typed(MeasureColumn::MM, "abc", 160)), std::nullopt);
    EXPECT_EQ(sheet::stripLength(typed(MeasureColumn::NScaleI, "1e308", 160)), std::nullopt);
    sheet::Line note;
    note.note = "no length";
    EXPECT_EQ(sheet::stripLength(sheet::showLine(note, 160, {})), std::nullopt);
}

// ------------------------------------------------------------ pieces

struct PiecesCase {
    const char* name;
    double length, width;
    std::vector<double> pieces;
};

std::ostream& operator<<(std::ostream& out, const PiecesCase& tested) {
    return out << tested.name;
}

// 56 pieces: 55 of 179 mm and the last of 155.
std::vector<double> tenMetres() {
    std::vector<double> pieces(55, 179);
    pieces.push_back(155);
    return pieces;
}

class StripPieces : public testing::TestWithParam<PiecesCase> {};

TEST_P(StripPieces, CutsIntoTheFewestNearlyEqualPieces) {
    EXPECT_EQ(sheet::stripPieces(GetParam().length, GetParam().width), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StripPieces,
    testing::Values(
        PiecesCase{"tiny", 0.001, 180, {0.001}},
        PiecesCase{"exactly_the_width_of_A4", 180, 180, {180}},
        PiecesCase{"exactly_the_width_of_letter", 185.9, 185.9, {185.9}},
        PiecesCase{"just_over", 180.5, 180, {91, 89.5}},
        PiecesCase{"two_and_a_half_widths", 450, 180, {150, 150, 150}},
        PiecesCase{"two_and_a_half_widths_of_letter", 464.75, 185.9, {155, 155, 154.75}},
        PiecesCase{"whole_pieces_and_a_rest", 360.5, 180, {121, 121, 118.5}},
        PiecesCase{"narrow_paper", 100.5, 10.2, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0.5}},
        PiecesCase{"the_longest", sheet::kLongestStripMM, 180, tenMetres()}),
    [](const auto& row) { return std::string(row.param.name); });

// Lengths of every size, to the last bit, on paper of many widths: the
// pieces add up to the length exactly, none is wider than the paper, the
// joins fall on whole millimetres, and no fewer pieces would do.
TEST(StripPiecesAtRandom, AddUpExactlyWhateverTheLength) {
    std::mt19937_64 random(20240309);
    std::uniform_real_distribution<double> lengths(0.001, sheet::kLongestStripMM);
    std::uniform_real_distribution<double> widths(1, 400);
    for (int round = 0; round < 30000; ++round) {
        const double length = lengths(random);
        const double width = round % 3 == 0 ? 180 : widths(random);
        const std::vector<double> pieces = sheet::stripPieces(length, width);
        ASSERT_FALSE(pieces.empty());
        double sum = 0;
        for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
            ASSERT_GT(pieces[piece], 0) << length << " on " << width;
            ASSERT_LE(pieces[piece], width) << length << " on " << width;
            if (piece + 1 < pieces.size()) {
                ASSERT_EQ(pieces[piece], std::floor(pieces[piece]));
                ASSERT_EQ(pieces[piece], pieces.front());
                ASSERT_LE(pieces.back(), pieces[piece]);
            }
            sum += pieces[piece];
        }
        ASSERT_EQ(sum, length) << length << " on " << width;
        const double fewest = length <= width ? 1 : std::ceil(length / std::floor(width));
        ASSERT_EQ(static_cast<double>(pieces.size()), fewest) << length << " on " << width;
    }
}

// ------------------------------------------------------------ the scale rule

// A mark's place as a line shows a model length, to three decimals.
std::string shown(const RuleMark& mark) {
    return measure::Round3Dec(mark.at);
}

TEST(ScaleRule, HOMarksStandWhereHOLinesShowThem) {
    const sheet::ScaleRule rule = sheet::scaleRule(87.1, 180);
    ASSERT_GT(rule.feet.size(), 50u);
    EXPECT_EQ(rule.feet[0], (RuleMark{0, MarkSize::Long, 0.0}));
    EXPECT_EQ(shown(rule.feet[1]), "3.499");
    EXPECT_EQ(shown(rule.feet[10]), "34.994");
    EXPECT_EQ(rule.feet[10].at, measure::lineFromFeetInches(10, 0, 87.1).nScaleM);
    EXPECT_EQ(rule.feet[1].size, MarkSize::Short);
    EXPECT_EQ(rule.feet[5].size, MarkSize::Middle);
    EXPECT_EQ(rule.feet[10].size, MarkSize::Long);
    // 5 ft is 17.5 mm: room for a number at every fifth foot.
    EXPECT_EQ(rule.feet[4].number, std::nullopt);
    EXPECT_EQ(rule.feet[5].number, 5.0);
    EXPECT_EQ(rule.feet[50].number, 50.0);
    // 51 ft is 178.5 mm, 52 ft beyond the rule.
    EXPECT_EQ(rule.feet.size(), 52u);

    // Every 100 mm, longer at 500 mm, longest and numbered at every metre
    // (11.481 mm).
    EXPECT_EQ(shown(rule.metres[1]), "1.148");
    EXPECT_EQ(rule.metres[1].size, MarkSize::Short);
    EXPECT_EQ(rule.metres[5].size, MarkSize::Middle);
    EXPECT_EQ(shown(rule.metres[10]), "11.481");
    EXPECT_EQ(rule.metres[10].size, MarkSize::Long);
    EXPECT_EQ(rule.metres[9].number, std::nullopt);
    EXPECT_EQ(rule.metres[10].number, 1.0);
    EXPECT_EQ(rule.metres[150].number, 15.0);
    EXPECT_EQ(rule.metres.size(), 157u);  // 15.6 m is 179.1 mm
}

// Steps in the edges' units: feet, and tenths of a metre.
struct RuleCase {
    const char* name;
    double ratio;
    long long footStep, numberedFeet;
    long long tenthStep, numberedTenths;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& tested) {
    return out << tested.name;
}

class ScaleRules : public testing::TestWithParam<RuleCase> {};

// Marks keep apart on every scale: an edge whose units would run together
// keeps every fifth, every tenth, ...; numbers stand at least 8 mm apart.
TEST_P(ScaleRules, MarksKeepApart) {
    const RuleCase& tested = GetParam();
    const double width = 180;
    const sheet::ScaleRule rule = sheet::scaleRule(tested.ratio, width);
    const auto check = [&](const std::vector<RuleMark>& marks, long long step, long long numbered,
                           double unitsPerNumber, const auto& position) {
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(marks.front(), (RuleMark{0, MarkSize::Long, 0.0}));
        for (std::size_t mark = 0; mark < marks.size(); ++mark) {
            const long long units = static_cast<long long>(mark) * step;
            EXPECT_EQ(marks[mark].at, position(units)) << mark;
            EXPECT_LE(marks[mark].at, width);
            if (mark > 0) {
                EXPECT_GE(marks[mark].at - marks[mark - 1].at, sheet::kClosestMarksMM);
            }
            const bool isNumbered = units % numbered == 0;
            EXPECT_EQ(marks[mark].number.has_value(), isNumbered) << mark;
            if (isNumbered) {
                EXPECT_EQ(*marks[mark].number, static_cast<double>(units) / unitsPerNumber);
            }
        }
        // The rule goes as far as the width allows.
        EXPECT_GT(position(static_cast<long long>(marks.size()) * step), width);
        EXPECT_GE(position(numbered), sheet::kClosestNumbersMM);
    };
    check(rule.feet, tested.footStep, tested.numberedFeet, 1, [&](long long feet) {
        return measure::lineFromFeetInches(static_cast<double>(feet), 0, tested.ratio).nScaleM;
    });
    check(rule.metres, tested.tenthStep, tested.numberedTenths, 10, [&](long long tenths) {
        return measure::lineFromMM(static_cast<double>(tenths) * 100, tested.ratio).nScaleM;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScaleRules,
    testing::Values(RuleCase{"N", 160, 1, 5, 1, 50}, RuleCase{"HO", 87.1, 1, 5, 1, 10},
                    RuleCase{"Z", 220, 1, 10, 5, 50}, RuleCase{"G", 22.5, 1, 1, 1, 5},
                    RuleCase{"T", 450, 1, 50, 5, 50}, RuleCase{"the_largest", 1, 1, 1, 1, 1},
                    RuleCase{"the_smallest", 100000, 500, 5000, 500, 10000}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
