#include <gtest/gtest.h>

#include "platform/widgets/TStringGrid.h"

using platform::TStringGrid;

namespace {

// Three columns (the first fixed) of ten rows, five rows high: cell pitch 41x17. Not shown, as
// the window sets its grid up before it appears.
class Grid : public testing::Test {
protected:
    void SetUp() override {
        grid.setFixedCols(1);
        grid.setDefaultColWidth(40);
        grid.setDefaultRowHeight(16);
        grid.resize(140, 5 * 17 - 1);
    }
    TStringGrid grid{3, 10};
};

TEST_F(Grid, CellsStartEmptyAndKeepWhatIsWritten) {
    EXPECT_EQ(grid.cell(2, 9), "");
    grid.setCell(2, 9, "37");
    grid.setCell(0, 0, "#");
    EXPECT_EQ(grid.cell(2, 9), "37");
    EXPECT_EQ(grid.cell(0, 0), "#");
    EXPECT_EQ(grid.cell(1, 9), "");
}

TEST_F(Grid, CellsOutsideTheGridAreIgnoredAndEmpty) {
    for (const QPoint& at : {QPoint(3, 0), QPoint(-1, 0), QPoint(0, 10), QPoint(0, -1)}) {
        grid.setCell(at.x(), at.y(), "x");
        EXPECT_EQ(grid.cell(at.x(), at.y()), "") << at.x() << "," << at.y();
    }
}

TEST_F(Grid, CurrentCellStartsAtTheFirstFreeColumnAndNeverGoesFixed) {
    EXPECT_EQ(grid.currentCol(), 1);
    EXPECT_EQ(grid.currentRow(), 0);

    grid.setCell(2, 4, "moved?");
    grid.setCurrentCell(0, 3);
    grid.setCurrentCell(2, 10);
    EXPECT_EQ(grid.currentCol(), 1);
    EXPECT_EQ(grid.currentRow(), 0);

    grid.setCurrentCell(2, 4);
    EXPECT_EQ(grid.currentCol(), 2);
    EXPECT_EQ(grid.currentRow(), 4);
}

TEST_F(Grid, CellRectsFollowTheCellPitchAndTheTopRow) {
    EXPECT_EQ(grid.visibleRows(), 5);
    EXPECT_EQ(grid.topRow(), 0);
    EXPECT_EQ(grid.cellRect(0, 0), QRect(0, 0, 40, 16));
    EXPECT_EQ(grid.cellRect(2, 3), QRect(82, 51, 40, 16));

    grid.setCurrentCell(1, 7);
    EXPECT_EQ(grid.topRow(), 3);
    EXPECT_EQ(grid.cellRect(1, 7), QRect(41, 68, 40, 16));

    grid.setCurrentCell(1, 1);
    EXPECT_EQ(grid.topRow(), 1);
}

TEST_F(Grid, CurrentCellIsHighlightedOnlyWhileEnabled) {
    grid.setCurrentCell(2, 1);
    const QPoint inside = grid.cellRect(2, 1).center();
    const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);

    EXPECT_EQ(grid.grab().toImage().pixelColor(inside), highlight);
    EXPECT_EQ(grid.grab().toImage().pixelColor(grid.cellRect(1, 1).center()),
              platform::toQColor(grid.cellColor()));

    grid.setEnabled(false);
    EXPECT_EQ(grid.grab().toImage().pixelColor(inside), platform::toQColor(grid.cellColor()));
}

}  // namespace
