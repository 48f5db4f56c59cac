// Where Tab, Shift+Tab, the arrows and the page keys take the focus in the
// sheet, as arithmetic on places: no widget is made.
#include "window/MeasureLayout.h"
#include "window/TabOrder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using Column = MeasureColumn;

// Lets gtest name a stop in its failure messages and in the "after" and "before" notes below. A
// stop with no column is one of the controls outside the sheet and is printed by its index. Any
// other stop is printed as its column's index from indexOf and its line.
std::ostream& operator<<(std::ostream& out, const TabStop& stop) {
    if (!stop.column) return out << "control " << stop.index;
    return out << "column " << indexOf(*stop.column) << " line " << stop.index;
}

namespace {

// A control outside the sheet's columns: the column is left empty, and the index alone tells the
// controls apart.
TabStop control(int index) {
    return {std::nullopt, index};
}
// The box of `column` on `line`.
TabStop at(Column column, int line) {
    return {column, line};
}

// One sheet to walk: `name` becomes the test's name through the lambda given to
// INSTANTIATE_TEST_SUITE_P, and `lineCount` is handed to nextTabStop with every step.
struct WalkCase {
    std::string name;
    int lineCount;
    // Every stop in Tab's order, from the numerator; the last is followed by
    // the first.
    std::vector<TabStop> order;
};

class TabWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(TabWalk, TabGoesToTheNextStopAndWrapsRound) {
    const WalkCase& walk = GetParam();
    const std::size_t count = walk.order.size();
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(nextTabStop(walk.order[i], true, walk.lineCount), walk.order[(i + 1) % count])
            << "after " << walk.order[i];
}

// The same order walked backwards: from order[i + 1] Shift+Tab must reach order[i]. At i = count -
// 1 this starts at order[0] and expects the last stop, the wrap taken the other way.
TEST_P(TabWalk, ShiftTabGoesBackTheSameWay) {
    const WalkCase& walk = GetParam();
    const std::size_t count = walk.order.size();
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(nextTabStop(walk.order[(i + 1) % count], false, walk.lineCount), walk.order[i])
            << "before " << walk.order[(i + 1) % count];
}

// In ThreeLines the five controls come first. Feet, Inches and MM are then visited line by line as
// one group, then NScaleM and NScaleI line by line, and Label last down all three lines. With one
// line, the same order reduces to the six boxes left to right.
INSTANTIATE_TEST_SUITE_P(
    Sheets, TabWalk,
    ::testing::Values(WalkCase{"OneLine",
                               1,
                               {control(0), control(1), control(2), control(3), control(4),
                                at(Column::Feet, 0), at(Column::Inches, 0), at(Column::MM, 0),
                                at(Column::NScaleM, 0), at(Column::NScaleI, 0),
                                at(Column::Label, 0)}},
                      WalkCase{"ThreeLines",
                               3,
                               {control(0),
                                control(1),
                                control(2),
                                control(3),
                                control(4),
                                at(Column::Feet, 0),
                                at(Column::Inches, 0),
                                at(Column::MM, 0),
                                at(Column::Feet, 1),
                                at(Column::Inches, 1),
                                at(Column::MM, 1),
                                at(Column::Feet, 2),
                                at(Column::Inches, 2),
                                at(Column::MM, 2),
                                at(Column::NScaleM, 0),
                                at(Column::NScaleI, 0),
                                at(Column::NScaleM, 1),
                                at(Column::NScaleI, 1),
                                at(Column::NScaleM, 2),
                                at(Column::NScaleI, 2),
                                at(Column::Label, 0),
                                at(Column::Label, 1),
                                at(Column::Label, 2)}}),
    [](const ::testing::TestParamInfo<WalkCase>& row) { return row.param.name; });

// A key pressed on `line`: `page` is how many lines a page key moves, `lastFilled` is the line the
// Last key goes to, and an empty `target` means the key moves the focus nowhere.
struct StepCase {
    std::string name;
    int line;
    toolkit::Step step;
    int lineCount;
    int page;
    int lastFilled;
    std::optional<int> target;
};

class LineStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(LineStep, GoesToTheLineTheKeyNames) {
    const StepCase& c = GetParam();
    EXPECT_EQ(lineAfterStep(c.line, c.step, c.lineCount, c.page, c.lastFilled), c.target);
}

using toolkit::Step;
INSTANTIATE_TEST_SUITE_P(
    Keys, LineStep,
    ::testing::Values(StepCase{"UpFromTheFirstLineGoesNowhere", 0, Step::LineUp, 5, 3, 4, {}},
                      StepCase{"UpGoesOneLineUp", 3, Step::LineUp, 5, 3, 4, 2},
                      StepCase{"DownGoesOneLineDown", 2, Step::LineDown, 5, 3, 4, 3},
                      StepCase{"DownFromTheLastLineGoesNowhere", 4, Step::LineDown, 5, 3, 4, {}},
                      StepCase{"PageDownGoesAPageDown", 1, Step::PageDown, 10, 3, 9, 4},
                      StepCase{"PageDownStopsAtTheLastLine", 3, Step::PageDown, 5, 3, 4, 4},
                      StepCase{"PageDownOnTheLastLineGoesNowhere", 4, Step::PageDown, 5, 3, 4, {}},
                      StepCase{"PageUpGoesAPageUp", 7, Step::PageUp, 10, 3, 9, 4},
                      StepCase{"PageUpStopsAtTheFirstLine", 2, Step::PageUp, 5, 3, 4, 0},
                      StepCase{"PageUpOnTheFirstLineGoesNowhere", 0, Step::PageUp, 5, 3, 4, {}},
                      StepCase{"FirstGoesToTheFirstLine", 3, Step::First, 5, 3, 4, 0},
                      StepCase{"LastGoesToTheLastFilledLine", 0, Step::Last, 5, 3, 2, 2},
                      StepCase{"LastOfABlankSheetStaysOnTheFirstLine", 0, Step::Last, 5, 3, 0, {}},
                      StepCase{"LastFromBelowTheFilledLinesGoesUp", 4, Step::Last, 5, 3, 1, 1}),
    [](const ::testing::TestParamInfo<StepCase>& row) { return row.param.name; });

// A view `viewHeight` pixels tall and the lines a page key should move in it.
struct PageCase {
    std::string name;
    int viewHeight;
    int lines;
};

class PageSize : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageSize, IsTheLinesTheViewShowsWhole) {
    EXPECT_EQ(pageLines(GetParam().viewHeight), GetParam().lines);
}

// The height the cases below expect to hold exactly three whole lines; one pixel less holds only
// two.
constexpr int kThreeLines = 2 * layout::kSpacingPixels + layout::kLinePixels;
// A view with no height still gives one line, so a page key always moves at least one line.
INSTANTIATE_TEST_SUITE_P(
    Views, PageSize,
    ::testing::Values(PageCase{"NoRoomIsOneLine", 0, 1},
                      PageCase{"OneLineBoxIsOneLine", layout::kLinePixels, 1},
                      PageCase{"ThreeWholeLines", kThreeLines, 3},
                      PageCase{"APixelShortOfTheThirdLine", kThreeLines - 1, 2}),
    [](const ::testing::TestParamInfo<PageCase>& row) { return row.param.name; });

}  // namespace
