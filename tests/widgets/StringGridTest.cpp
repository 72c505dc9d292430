/*
 * Drives a TStringGrid through its User methods, as a mouse, keyboard or wheel would, and through
 * its program-side setters, and tells the two apart by whether OnSelectCell is asked. The handler
 * records the requested cell and the current cell at that moment, then answers with a flag the
 * test can turn off. Moves by the user ask before the current cell changes, while moves by the
 * program go ahead without asking. Points hold the column in x and the row in y.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/widgets/TStringGrid.h"
#include "tests/widgets/ControlBench.h"

using platform::TKey;
using platform::TPoint;
using platform::TStringGrid;

namespace {

using Cells = std::vector<TPoint>;

// Three columns (the first fixed) of ten rows, five rows high: cell pitch 41x17. Each
// OnSelectCell call is recorded with the current cell it saw.
class Grid : public testing::Test {
protected:
    void SetUp() override {
        grid.setFixedCols(1);
        grid.setDefaultColWidth(40);
        grid.setDefaultRowHeight(16);
        // Five rows of 16 with four lines between them make 84, so the line below the fifth row is
        // not needed for it to count as visible.
        grid.setGeometry(0, 0, 140, 5 * 17 - 1);
        // The wheel is ignored without the focus, so the wheel tests rely on this.
        grid.setFocus();
        grid.OnSelectCell = [this](int col, int row) {
            asked.push_back({col, row});
            currentWhenAsked.push_back(current());
            return allow;
        };
    }
    TPoint current() const { return {grid.currentCol(), grid.currentRow()}; }
    // The release is part of the click: without it a later mouse move would still widen the block.
    void click(int col, int row, bool shift = false) {
        grid.UserMouseDown({col, row}, shift);
        grid.UserMouseUp();
    }

    // Declared before the grid, which is made from it.
    ControlBench bench;
    TStringGrid& grid = bench.make<TStringGrid>(3, 10);
    bool allow = true;
    Cells asked;
    Cells currentWhenAsked;
};

TEST_F(Grid, CellsStartEmptyKeepWhatIsWrittenAndIgnoreCellsOutside) {
    EXPECT_EQ(grid.cell(2, 9), "");
    grid.setCell(2, 9, "37");
    grid.setCell(0, 0, "#");
    EXPECT_EQ(grid.cell(2, 9), "37");
    EXPECT_EQ(grid.cell(0, 0), "#");
    for (const TPoint at : {TPoint{3, 0}, TPoint{-1, 0}, TPoint{0, 10}, TPoint{0, -1}}) {
        grid.setCell(at.x, at.y, "x");
        EXPECT_EQ(grid.cell(at.x, at.y), "") << at.x << "," << at.y;
    }
    EXPECT_TRUE(asked.empty());
}

// A fixed column or a row past the end makes the whole request void. It is not moved to the
// nearest allowed cell: asking for (2, 10) leaves (1, 0), not (2, 9).
TEST_F(Grid, CurrentCellStartsAtTheFirstFreeColumnAndNeverGoesFixed) {
    EXPECT_EQ(current(), (TPoint{1, 0}));
    grid.setCurrentCell(0, 3);
    grid.setCurrentCell(2, 10);
    EXPECT_EQ(current(), (TPoint{1, 0}));
    grid.setCurrentCell(2, 4);
    EXPECT_EQ(current(), (TPoint{2, 4}));
}

// Cell (2, 3) starts at 2 * 41 = 82 and 3 * 17 = 51. Scrolling goes just as far as needed: row 7
// becomes the last of five visible rows, so the top row is 3 and row 7 sits at (7 - 3) * 17 = 68.
// Going back to row 1 makes that the top row.
TEST_F(Grid, CellRectsFollowTheCellPitchAndTheTopRow) {
    EXPECT_EQ(grid.visibleRows(), 5);
    EXPECT_EQ(grid.cellRect(2, 3), (platform::TRect{82, 51, 40, 16}));
    EXPECT_EQ(grid.cellAt({83, 52}), (TPoint{2, 3}));
    grid.setCurrentCell(1, 7);
    EXPECT_EQ(grid.topRow(), 3);
    EXPECT_EQ(grid.cellRect(1, 7), (platform::TRect{41, 68, 40, 16}));
    grid.setCurrentCell(1, 1);
    EXPECT_EQ(grid.topRow(), 1);
    grid.UserScrollTo(99);
    EXPECT_EQ(grid.topRow(), grid.maxTopRow());
}

TEST_F(Grid, APressOnAFreeCellAsksFirstThenMovesAlsoOnTheCurrentCell) {
    click(2, 3);
    EXPECT_EQ(asked, (Cells{TPoint{2, 3}}));
    EXPECT_EQ(currentWhenAsked, (Cells{TPoint{1, 0}}));
    EXPECT_EQ(current(), (TPoint{2, 3}));
    click(2, 3);
    EXPECT_EQ(asked, (Cells{{2, 3}, {2, 3}}));
}

// The key and the wheel both ask for (1, 1), because the refusals left the current cell at (1, 0).
TEST_F(Grid, ARefusedMoveKeepsTheCurrentCell) {
    allow = false;
    click(2, 3);
    grid.UserKeyDown(TKey::Down, {});
    grid.UserWheel(-120);
    EXPECT_EQ(asked, (Cells{{2, 3}, {1, 1}, {1, 1}}));
    EXPECT_EQ(current(), (TPoint{1, 0}));
}

TEST_F(Grid, FixedColumnsAndCellsOutsideNeverAsk) {
    click(0, 2);
    click(3, 2);
    click(1, 10);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), (TPoint{1, 0}));
}

// The block spans from the current cell to the last cell reached, here (1, 0) to (2, 3), so it
// holds (1, 1) but not (2, 4). Moving the current cell by key drops it. In the drag only the press
// asks. Moving on to fixed column 0 does not take that column in, and moves after the release
// change nothing.
TEST_F(Grid, AShiftPressOrADragOnlyWidensTheBlockUntilTheCurrentCellMoves) {
    click(2, 3, true);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), (TPoint{1, 0}));
    EXPECT_TRUE(grid.inBlock(2, 3));
    EXPECT_TRUE(grid.inBlock(1, 1));
    EXPECT_FALSE(grid.inBlock(2, 4));
    grid.UserKeyDown(TKey::Right, {});
    EXPECT_EQ(asked, (Cells{TPoint{2, 0}}));
    EXPECT_FALSE(grid.inBlock(2, 3));

    asked.clear();
    grid.UserMouseDown({2, 1}, false);
    grid.UserMouseMove({1, 3});
    grid.UserMouseMove({0, 3});
    grid.UserMouseUp();
    grid.UserMouseMove({2, 5});
    EXPECT_EQ(asked, (Cells{TPoint{2, 1}}));
    EXPECT_TRUE(grid.inBlock(1, 3));
    EXPECT_FALSE(grid.inBlock(0, 3));
    EXPECT_FALSE(grid.inBlock(2, 5));
}

// A page is the five visible rows: PageDown takes row 3 to 8, and row 7 to 9, the last one. Home
// stops at column 1, the first that is not fixed.
TEST_F(Grid, KeysThatMoveTheCurrentCellAskOnceAndScrollItIntoView) {
    const platform::TShiftState none{};
    const struct {
        TPoint start;
        TKey key;
        platform::TShiftState shift;
        TPoint target;  // the start again when the key cannot move
    } cases[] = {
        {{1, 3}, TKey::Up, none, {1, 2}},
        {{1, 3}, TKey::Down, platform::ssShift, {1, 4}},
        {{1, 3}, TKey::Right, none, {2, 3}},
        {{2, 3}, TKey::Left, none, {1, 3}},
        {{1, 3}, TKey::PageDown, none, {1, 8}},
        {{1, 7}, TKey::PageDown, none, {1, 9}},
        {{1, 7}, TKey::PageUp, none, {1, 2}},
        {{2, 3}, TKey::Home, none, {1, 3}},
        {{1, 3}, TKey::End, none, {2, 3}},
        {{2, 5}, TKey::Home, platform::ssCtrl, {1, 0}},
        {{1, 3}, TKey::End, platform::ssCtrl, {2, 9}},
        {{1, 0}, TKey::Up, none, {1, 0}},
        {{1, 9}, TKey::Down, none, {1, 9}},
        {{1, 3}, TKey::Left, none, {1, 3}},
        {{2, 9}, TKey::End, platform::ssCtrl, {2, 9}},
        {{1, 3}, TKey::A, none, {1, 3}},
    };
    for (const auto& c : cases) {
        grid.setCurrentCell(c.start.x, c.start.y);
        asked.clear();
        grid.UserKeyDown(c.key, c.shift);
        // A key that cannot move must not ask at all, not even for the cell it is on.
        const Cells expected = c.target == c.start ? Cells{} : Cells{c.target};
        EXPECT_EQ(asked, expected) << int(c.key) << " from " << c.start.x << "," << c.start.y;
        EXPECT_EQ(current(), c.target) << int(c.key);
        EXPECT_GE(c.target.y, grid.topRow());
        EXPECT_LT(c.target.y, grid.topRow() + grid.visibleRows());
    }
}

// Two steps down from row 8 ask just once, for row 9, since the second would leave the grid. The
// half step comes last, so no other row of the table depends on what becomes of it.
TEST_F(Grid, EachWholeWheelStepAsksForTheNextRowButNotPastTheEdgesAndOnlyWithTheFocus) {
    const struct {
        int startRow;
        int delta;
        Cells asked;
    } cases[] = {
        {3, -120, {{1, 4}}}, {3, 120, {{1, 2}}}, {8, -240, {{1, 9}}},
        {9, -120, {}},       {0, 120, {}},       {3, -60, {}},
    };
    for (const auto& c : cases) {
        grid.setCurrentCell(1, c.startRow);
        asked.clear();
        grid.UserWheel(c.delta);
        EXPECT_EQ(asked, c.asked) << c.startRow << " " << c.delta;
    }
    // Making another grid and focusing it takes the focus away from the first.
    auto& other = bench.make<TStringGrid>(1, 1);
    other.setFocus();
    asked.clear();
    grid.UserWheel(-120);
    grid.UserWheel(-120);
    EXPECT_TRUE(asked.empty());
}

// A disabled grid also reports the key as not handled by returning false, and it keeps the cell
// the program chose.
TEST_F(Grid, ProgramMovesAndADisabledGridAskNothing) {
    grid.setCurrentCell(2, 7);
    grid.setCell(1, 1, "x");
    EXPECT_TRUE(asked.empty());
    grid.setEnabled(false);
    click(2, 3);
    EXPECT_FALSE(grid.UserKeyDown(TKey::Down, {}));
    grid.UserWheel(-120);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), (TPoint{2, 7}));
}

TEST_F(Grid, WithoutAHandlerEveryMoveIsAllowed) {
    grid.OnSelectCell = nullptr;
    click(2, 4);
    grid.UserKeyDown(TKey::Down, {});
    EXPECT_EQ(current(), (TPoint{2, 5}));
}

}  // namespace
