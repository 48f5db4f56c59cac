#include "sheet/templates.h"

#include "measure/measure.h"

#include <cmath>

namespace sheet {
namespace {

// The steps of an edge in its units: 1, 5, 10, 50, 100, 500, ...
long long step(int index) {
    long long value = index % 2 == 0 ? 1 : 5;
    for (int power = 0; power < index / 2; ++power) value *= 10;
    return value;
}

// The ratio is at most measure::kMaxRatio, so a foot on paper is a few
// thousandths of a millimetre at least, and this many steps reach beyond
// any mark spacing asked for.
constexpr int kSteps = 24;

// The marks of one edge, whose mark for n units stands at position(n).
template <typename Position>
std::vector<RuleMark> edge(Position position, double unitsPerNumber, double width) {
    int first = 0;
    while (first < kSteps && position(step(first)) < kClosestMarksMM) ++first;
    int numbered = first;
    while (numbered < kSteps && position(step(numbered)) < kClosestNumbersMM) ++numbered;
    const long long each = step(first);
    std::vector<RuleMark> marks;
    for (long long units = 0;; units += each) {
        const double at = position(units);
        if (!(at <= width)) break;
        RuleMark mark{at, MarkSize::Short, std::nullopt};
        if (units % step(first + 2) == 0)
            mark.size = MarkSize::Long;
        else if (units % step(first + 1) == 0)
            mark.size = MarkSize::Middle;
        if (units % step(numbered) == 0) mark.number = static_cast<double>(units) / unitsPerNumber;
        marks.push_back(mark);
    }
    return marks;
}

}  // namespace

std::optional<double> stripLength(const ShownLine& shown) noexcept {
    if (!shown.values) return std::nullopt;
    const double length = std::fabs(shown.values->nScaleM);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    return length;
}

std::vector<double> stripPieces(double length, double width) {
    if (length <= width) return {length};
    const double most = std::floor(width);
    // Products of whole numbers below 2^53 are exact, so these comparisons
    // settle what the divisions may have rounded.
    double count = std::ceil(length / most);
    while (count * most < length) ++count;
    while (count > 2 && (count - 1) * most >= length) --count;
    // The least whole length that reaches: at most `most`, since count pieces
    // of `most` reach, so the first count - 1 come short of the length and
    // the last piece is above 0.
    double full = std::ceil(length / count);
    while (count * full < length) ++full;
    std::vector<double> pieces(static_cast<std::size_t>(count) - 1, full);
    // Exact: the whole pieces come to at least half the length (Sterbenz).
    pieces.push_back(length - (count - 1) * full);
    return pieces;
}

ScaleRule scaleRule(double ratio, double width) {
    const auto feet = [ratio](long long units) {
        return measure::lineFromFeetInches(static_cast<double>(units), 0, ratio).nScaleM;
    };
    const auto tenthsOfMetres = [ratio](long long units) {
        return measure::lineFromMM(static_cast<double>(units) * 100, ratio).nScaleM;
    };
    return {edge(feet, 1, width), edge(tenthsOfMetres, 10, width)};
}

}  // namespace sheet
