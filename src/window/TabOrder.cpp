/*
 * Computes focus moves as plain arithmetic on (column, line) places. kTabGroups fixes the column
 * order within each pass over the lines. nextTabStop walks one group across every line before
 * moving on to the next group. lineAfterStep and pageLines serve the arrow, page, Home and End
 * keys.
 */
#include "window/TabOrder.h"

#include "window/MeasureLayout.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// The order of Tab through the lines: the prototype boxes line by line, then
// the model boxes line by line, then the notes.
constexpr std::array<std::initializer_list<MeasureColumn>, 3> kTabGroups = {{
    {MeasureColumn::Feet, MeasureColumn::Inches, MeasureColumn::MM},
    {MeasureColumn::NScaleM, MeasureColumn::NScaleI},
    {MeasureColumn::Label},
}};

std::size_t tabGroupOf(MeasureColumn column) {
    for (std::size_t group = 0; group < kTabGroups.size(); ++group)
        for (const MeasureColumn member : kTabGroups[group])
            if (member == column) return group;
    // A column in no group falls back to the first group.
    return 0;
}

}  // namespace

TabStop nextTabStop(const TabStop& stop, bool forward, int lineCount) {
    const int last = lineCount - 1;
    if (!stop.column) {
        const int next = stop.index + (forward ? 1 : -1);
        if (next >= 0 && next < kControlsAbove) return {std::nullopt, next};
        return forward ? TabStop{MeasureColumn::Feet, 0} : TabStop{MeasureColumn::Label, last};
    }
    const std::size_t group = tabGroupOf(*stop.column);
    const auto& members = kTabGroups[group];
    const MeasureColumn* at = std::find(members.begin(), members.end(), *stop.column);
    if (forward) {
        if (at + 1 != members.end()) return {*(at + 1), stop.index};
        // For example, in a 3-line sheet {Inches, 2} goes to {MM, 2}. {MM, 2} has no later member
        // and no later line, so it goes to {NScaleM, 0}. After the last note, the walk wraps to
        // control 0.
        if (stop.index < last) return {*members.begin(), stop.index + 1};
        if (group + 1 < kTabGroups.size()) return {*kTabGroups[group + 1].begin(), 0};
        return {std::nullopt, 0};
    }
    if (at != members.begin()) return {*(at - 1), stop.index};
    if (stop.index > 0) return {*(members.end() - 1), stop.index - 1};
    if (group > 0) return {*(kTabGroups[group - 1].end() - 1), last};
    return {std::nullopt, kControlsAbove - 1};
}

int pageLines(int viewHeight) {
    // A page is as many lines as the sheet shows whole: a line's box is one
    // spacing less the gap below it.
    const int gap = layout::kSpacingPixels - layout::kLinePixels;
    // With a spacing of 20 and a line of 18, the gap is 2, so a 98-pixel view shows (98 + 2) / 20
    // = 5 lines.
    return std::max(1, (viewHeight + gap) / layout::kSpacingPixels);
}

std::optional<int> lineAfterStep(int line, toolkit::Step step, int lineCount, int page,
                                 int lastFilled) {
    int target = line;
    switch (step) {
        case toolkit::Step::LineUp:
            target = line - 1;
            break;
        case toolkit::Step::LineDown:
            target = line + 1;
            break;
        case toolkit::Step::PageUp:
            target = std::max(0, line - page);
            break;
        case toolkit::Step::PageDown:
            target = std::min(lineCount - 1, line + page);
            break;
        case toolkit::Step::First:
            target = 0;
            break;
        case toolkit::Step::Last:
            target = lastFilled;
            break;
    }
    if (target < 0 || target >= lineCount || target == line) return std::nullopt;
    return target;
}
