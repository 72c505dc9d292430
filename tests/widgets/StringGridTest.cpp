/*
 * Drives a string grid with simulated mouse, key and wheel input and checks cell storage, the
 * current cell, scrolling, block selection and painting. The Grid fixture installs an OnSelectCell
 * handler that logs the requested cell and the current cell of that moment, then answers with
 * `allow`. Tests send input through the User... calls and compare those logs with what the grid
 * reports. Program calls such as setCurrentCell bypass the handler, so they set up a start
 * position without adding to the log. Paint tests pass a PaintRecord to paintCells and search what
 * it collected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/TCanvas.h"
#include "platform/widgets/TStringGrid.h"
#include "tests/widgets/ControlBench.h"

using platform::TKey;
using platform::TPoint;
using platform::TStringGrid;

namespace {

using Cells = std::vector<TPoint>;
using platform::TColor;
using platform::TRect;

// What a paint asks for: the fills, the texts with the clip they were drawn in, the focus frames.
struct PaintRecord final : platform::TCanvas {
    struct Fill {
        TRect box;
        TColor color;
    };
    struct Text {
        TRect box;
        std::string text;
        TColor color;
        std::optional<TRect> clip;
    };
    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<TRect> focusFrames;
    // The clip in force now. Each text() call copies it into its record, so a later setClip or
    // clearClip does not alter texts already drawn.
    std::optional<TRect> clip;

    bool filled(const TRect& box, TColor color) const {
        for (const Fill& fill : fills) {
            if (fill.box == box && fill.color == color) {
                return true;
            }
        }
        return false;
    }
    // Returns the first text that matches, or null if none was drawn. The pointer goes into
    // `texts`, so another text() call may invalidate it.
    const Text* textOf(const std::string& text) const {
        for (const Text& drawn : texts) {
            if (drawn.text == text) {
                return &drawn;
            }
        }
        return nullptr;
    }

    void fillRect(const TRect& box, TColor color) override { fills.push_back({box, color}); }
    void line(TPoint, TPoint, TColor) override {}
    void rectangle(const TRect&, TColor, TColor) override {}
    void ellipse(const TRect&, TColor, TColor) override {}
    void text(const TRect& box, const std::string& text, const platform::TFont&, TColor color,
              platform::TextAlign) override {
        texts.push_back({box, text, color, clip});
    }
    void drawBitmap(TPoint, const platform::TBitmap&) override {}
    void setClip(const TRect& box) override { clip = box; }
    void clearClip() override { clip.reset(); }
    void focusRect(const TRect& box) override { focusFrames.push_back(box); }
    // One pixel per character and a height of one keep the measurements independent of real fonts.
    int textWidth(const platform::TFont&, const std::string& text) const override {
        return int(text.size());
    }
    int textHeight(const platform::TFont&) const override { return 1; }
    std::string elide(const platform::TFont&, const std::string& text, int,
                      platform::TextElide) const override {
        // Returned whole, so that textOf can find a text by its full string even when it is wider
        // than its cell.
        return text;
    }
};

// Three columns (the first fixed) of ten rows, five rows high: cell pitch 41x17. Each
// OnSelectCell call is recorded with the current cell it saw.
class Grid : public testing::Test {
protected:
    void SetUp() override {
        grid.setFixedCols(1);
        grid.setDefaultColWidth(40);
        grid.setDefaultRowHeight(16);
        // Five rows of 16 with four one-pixel gaps between them: 5 * 17 - 1 = 84 pixels.
        grid.setGeometry(0, 0, 140, 5 * 17 - 1);
        // The wheel is ignored without the focus, so the wheel tests depend on this.
        grid.setFocus();
        grid.OnSelectCell = [this](int col, int row) {
            asked.push_back({col, row});
            // Read inside the handler, this shows whether the grid asks before or after it moves.
            currentWhenAsked.push_back(current());
            return allow;
        };
    }
    TPoint current() const { return {grid.currentCol(), grid.currentRow()}; }
    // Takes a cell, not a pixel position, and always releases, so no drag carries over into the
    // next step.
    void click(int col, int row, bool shift = false) {
        grid.UserMouseDown({col, row}, shift);
        grid.UserMouseUp();
    }

    // Must be declared before `grid`, whose initializer calls it.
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
    // One step past each of the four edges of the 3 by 10 grid: writes are dropped and reads give
    // an empty string.
    for (const TPoint at : {TPoint{3, 0}, TPoint{-1, 0}, TPoint{0, 10}, TPoint{0, -1}}) {
        grid.setCell(at.x, at.y, "x");
        EXPECT_EQ(grid.cell(at.x, at.y), "") << at.x << "," << at.y;
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(Grid, CurrentCellStartsAtTheFirstFreeColumnAndNeverGoesFixed) {
    EXPECT_EQ(current(), (TPoint{1, 0}));
    // Column 0 is fixed and row 10 is one past the last. Both requests are dropped whole rather
    // than clamped, so neither the row of the first nor the column of the second takes effect.
    grid.setCurrentCell(0, 3);
    grid.setCurrentCell(2, 10);
    EXPECT_EQ(current(), (TPoint{1, 0}));
    grid.setCurrentCell(2, 4);
    EXPECT_EQ(current(), (TPoint{2, 4}));
}

TEST_F(Grid, CellRectsFollowTheCellPitchAndTheTopRow) {
    EXPECT_EQ(grid.visibleRows(), 5);
    // 2 * 41 = 82 across and 3 * 17 = 51 down. The point (83, 52) below lies one pixel inside that
    // cell.
    EXPECT_EQ(grid.cellRect(2, 3), (platform::TRect{82, 51, 40, 16}));
    EXPECT_EQ(grid.cellAt({83, 52}), (TPoint{2, 3}));
    grid.setCurrentCell(1, 7);
    // Row 7 becomes the last of five visible rows, so the top row is 7 - 4 = 3 and the cell is
    // drawn at (7 - 3) * 17 = 68.
    EXPECT_EQ(grid.topRow(), 3);
    EXPECT_EQ(grid.cellRect(1, 7), (platform::TRect{41, 68, 40, 16}));
    grid.setCurrentCell(1, 1);
    // Moving up past the top scrolls just far enough to make the target the top row.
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
    // The second click changes nothing, yet the handler is asked again.
    EXPECT_EQ(asked, (Cells{{2, 3}, {2, 3}}));
}

TEST_F(Grid, ARefusedMoveKeepsTheCurrentCell) {
    allow = false;
    click(2, 3);
    grid.UserKeyDown(TKey::Down, {});
    grid.UserWheel(-120);
    // The key and the wheel both ask for row 1, since the refusals leave the current cell at row
    // 0.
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

TEST_F(Grid, TheSecondPressOfADoubleClickIsNoPressOfItsOwn) {
    click(2, 3);
    const struct {
        // The same cell, another cell, and another cell with shift: none may move the current cell
        // or start a block.
        TPoint at;
        bool shift;
    } seconds[] = {{{2, 3}, false}, {{2, 5}, false}, {{2, 5}, true}};
    for (const auto& second : seconds) {
        // The last argument marks this as the second press of a double click. The move to row 7
        // would widen a block if the press had begun a drag.
        grid.UserMouseDown(second.at, second.shift, 2);
        grid.UserMouseMove({2, 7});
        grid.UserMouseUp();
    }
    EXPECT_EQ(asked, (Cells{TPoint{2, 3}}));
    EXPECT_EQ(current(), (TPoint{2, 3}));
    EXPECT_FALSE(grid.inBlock(2, 5));
    EXPECT_FALSE(grid.inBlock(2, 7));
}

TEST_F(Grid, AShiftPressOrADragOnlyWidensTheBlockUntilTheCurrentCellMoves) {
    click(2, 3, true);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), (TPoint{1, 0}));
    // The block spans from the current cell (1, 0) to (2, 3), so it holds columns 1 to 2 and rows
    // 0 to 3. Row 4 is outside.
    EXPECT_TRUE(grid.inBlock(2, 3));
    EXPECT_TRUE(grid.inBlock(1, 1));
    EXPECT_FALSE(grid.inBlock(2, 4));
    grid.UserKeyDown(TKey::Right, {});
    EXPECT_EQ(asked, (Cells{TPoint{2, 0}}));
    EXPECT_FALSE(grid.inBlock(2, 3));

    asked.clear();
    grid.UserMouseDown({2, 1}, false);
    grid.UserMouseMove({1, 3});
    // The fixed column cannot join the block, so this move leaves (1, 3) as its corner.
    grid.UserMouseMove({0, 3});
    grid.UserMouseUp();
    // With the button up, a move no longer widens anything.
    grid.UserMouseMove({2, 5});
    EXPECT_EQ(asked, (Cells{TPoint{2, 1}}));
    EXPECT_TRUE(grid.inBlock(1, 3));
    EXPECT_FALSE(grid.inBlock(0, 3));
    EXPECT_FALSE(grid.inBlock(2, 5));
}

TEST_F(Grid, KeysThatMoveTheCurrentCellAskOnceAndScrollItIntoView) {
    const platform::TShiftState none{};
    // A page is the five visible rows: 3 goes to 8, while 7 + 5 is cut to the last row, 9. Home
    // stops at column 1 because column 0 is fixed. With Ctrl, Home and End go to the first and
    // last free cells.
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
        // A key that cannot move the cell must not ask at all.
        const Cells expected = c.target == c.start ? Cells{} : Cells{c.target};
        EXPECT_EQ(asked, expected) << int(c.key) << " from " << c.start.x << "," << c.start.y;
        EXPECT_EQ(current(), c.target) << int(c.key);
        EXPECT_GE(c.target.y, grid.topRow());
        EXPECT_LT(c.target.y, grid.topRow() + grid.visibleRows());
    }
}

TEST_F(Grid, EachWholeWheelStepAsksForTheNextRowButNotPastTheEdgesAndOnlyWithTheFocus) {
    // One row takes a delta of 120. From row 8, -240 is two steps, but just the first has a row to
    // go to, so there is one request. Half a step asks nothing.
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
    auto& other = bench.make<TStringGrid>(1, 1);
    other.setFocus();
    asked.clear();
    grid.UserWheel(-120);
    grid.UserWheel(-120);
    EXPECT_TRUE(asked.empty());
}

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

TEST_F(Grid, TheFocusedCurrentCellIsFramedAndTheRestOfTheBlockHighlightedWhileEnabled) {
    auto& other = bench.make<TStringGrid>(1, 1);
    const struct {
        bool focused;
        bool enabled;
        bool currentHighlighted;
        bool currentFramed;
    } cases[] = {
        {true, true, false, true},
        {false, true, true, false},
        {true, false, false, false},
        {false, false, false, false},
    };
    for (const auto& c : cases) {
        // The previous case may have left the grid disabled, and then the shift press would not
        // build the block from (1, 2) to (2, 3).
        grid.setEnabled(true);
        grid.setCurrentCell(1, 2);
        click(2, 3, true);
        grid.setCell(1, 2, "7");
        if (c.focused) {
            grid.setFocus();
        } else {
            other.setFocus();
        }
        // Disabled last, because the press above needs an enabled grid.
        grid.setEnabled(c.enabled);
        PaintRecord painted;
        grid.paintCells(painted, 140);

        SCOPED_TRACE(testing::Message() << "focused " << c.focused << " enabled " << c.enabled);
        const TRect current = grid.cellRect(1, 2);
        EXPECT_EQ(painted.filled(current, platform::clHighlight), c.currentHighlighted);
        // The rest of the block depends on `enabled` alone, whereas the current cell is
        // highlighted just when the focus is elsewhere.
        EXPECT_EQ(painted.filled(grid.cellRect(2, 3), platform::clHighlight), c.enabled);
        EXPECT_EQ(painted.focusFrames,
                  c.currentFramed ? std::vector<TRect>{current} : std::vector<TRect>{});
        ASSERT_NE(painted.textOf("7"), nullptr);
        EXPECT_EQ(painted.textOf("7")->color,
                  c.currentHighlighted ? platform::clHighlightText : grid.textColor());
    }
}

TEST_F(Grid, CellTextKeepsAMarginOfTwoPixelsAndStopsThere) {
    grid.setCell(0, 1, "#");
    grid.setCell(2, 4, "a text longer than its cell");
    PaintRecord painted;
    grid.paintCells(painted, 140);
    // Both pairs deduce to const char* and TRect, which a braced list needs to have one element
    // type.
    for (const auto& [text, box] :
         {std::pair{"#", grid.cellRect(0, 1)},
          std::pair{"a text longer than its cell", grid.cellRect(2, 4)}}) {
        const PaintRecord::Text* drawn = painted.textOf(text);
        ASSERT_NE(drawn, nullptr) << text;
        EXPECT_EQ(drawn->box, box.inset(2, 0, 2, 0)) << text;
        // The clip matters as well as the box: elide leaves the long text whole here, so the clip
        // is what stops it at the margin. A text drawn without a clip would fail this too.
        EXPECT_EQ(drawn->clip, box.inset(2, 0, 2, 0)) << text;
    }
}

TEST_F(Grid, WithoutAHandlerEveryMoveIsAllowed) {
    // An empty handler must count as consent and must not be called.
    grid.OnSelectCell = nullptr;
    click(2, 4);
    grid.UserKeyDown(TKey::Down, {});
    EXPECT_EQ(current(), (TPoint{2, 5}));
}

}  // namespace
