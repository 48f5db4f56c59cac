// The arithmetic of templates at true size: a strip for each line as long as
// its model length, cut into pieces where it is longer than the paper is
// wide, and a scale rule whose marks are prototype feet and metres at the
// model's size. All lengths here are model millimetres on paper; nothing
// here knows of painting, so the printout only draws what these give.
#pragma once

#include "sheet/line.h"

#include <optional>
#include <vector>

namespace sheet {

// The longest strip drawn, 10 m on paper: a longer one would fill page after
// page with pieces nobody cuts. Such a line is listed without its strip.
inline constexpr double kLongestStripMM = 10000;

// How long the line's strip is: its model length (the model millimetres its
// boxes show, before Round3Dec), without its sign; none for a line without a
// length or whose model length is 0 or beyond a double.
std::optional<double> stripLength(const ShownLine& shown) noexcept;

// A strip of `length` cut into pieces no longer than `width` (the paper's
// printable width), in order. A strip no longer than the width is one piece.
// A longer one is cut into the fewest pieces of at most floor(width) each:
// all but the last the same whole number of millimetres, the least that lets
// the pieces reach the length, and the last what remains. So the joins fall
// on whole millimetres, and the pieces, added up in order in double
// precision, give `length` exactly.
// `length` must be above 0 and at most kLongestStripMM, `width` at least 1.
std::vector<double> stripPieces(double length, double width);

// The size of a mark on the scale rule.
enum class MarkSize { Short, Middle, Long };

struct RuleMark {
    // From the rule's zero, in model millimetres.
    double at;
    MarkSize size;
    // The prototype length it stands for, in feet or in metres, when the
    // mark carries its number.
    std::optional<double> number;

    bool operator==(const RuleMark&) const = default;
};

// The marks along the two edges of a scale rule.
struct ScaleRule {
    // Every prototype foot, longer every 5 and every 10 feet.
    std::vector<RuleMark> feet;
    // Every 100 prototype millimetres, longer every 500 mm and every metre.
    std::vector<RuleMark> metres;
};

// Marks closer than this on paper would run together; an edge whose marks
// would be closer keeps only every fifth, then every tenth, and so on.
inline constexpr double kClosestMarksMM = 0.5;
// Numbers closer than this would run into each other: the marks numbered
// are the first of the edge's steps (1, 5, 10, 50, ... feet; 100, 500, 1000,
// 5000, ... mm) whose marks are at least this far apart, and not the
// shortest ones when they would be closer than kClosestMarksMM.
inline constexpr double kClosestNumbersMM = 8;

// The scale rule at 1:ratio for a rule `width` millimetres long, from its
// zero to the last mark at or before `width`. A mark of n feet stands where a
// line typed as n feet shows its model millimetres
// (measure::lineFromFeetInches), one of n millimetres where a line typed in
// Millimetres does (measure::lineFromMM): at HO 1:87.1, 1 ft is at 3.4994...
// mm and 10 ft at 34.994... mm. The smallest step of an edge is its unit
// (1 ft, 100 mm) when its marks are at least kClosestMarksMM apart; a mark
// is Short on that step, Middle on the next (5 ft, 500 mm) and Long on the
// one after (10 ft, 1 m). `ratio` from measure::kMinRatio to
// measure::kMaxRatio, `width` from 0 to 10,000.
ScaleRule scaleRule(double ratio, double width);

}  // namespace sheet
