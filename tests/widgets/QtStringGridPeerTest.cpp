/*
 * Sends Qt mouse, key and wheel events to the view of a string grid and checks which cells
 * OnSelectCell is asked about, which cell ends up current and what is painted. The fixture's
 * handler records the question together with the cell that was current at that moment, then
 * answers with the allow flag. Tests name cells by column and row, held as the x and y of a
 * QPoint, and centre turns them into viewport pixels. Painting is judged by grabbing the view and
 * comparing single pixels with palette colours.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "core/Clock.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"
#include "platform/widgets/qt/QtColors.h"
#include "platform/widgets/qt/QtPeer.h"
#include "platform/widgets/qt/QtStringGridPeer.h"
#include "platform/widgets/qt/QtToolkit.h"

using platform::TStringGrid;

// Real Qt input on a grid reaches its select-cell rules by cell.
namespace {

using Cells = std::vector<QPoint>;

// Counts the paint events of the object it is installed on. Returning false lets every event go on
// to its receiver, so the watched widget still paints.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Three columns (the first fixed) of ten rows, five rows shown, in an active window with the
// focus. Each OnSelectCell call is recorded with the current cell it saw.
class SelectCell : public testing::Test {
protected:
    void SetUp() override {
        form.setClientSize(200, 200);
        grid.setFixedCols(1);
        grid.setDefaultColWidth(40);
        grid.setDefaultRowHeight(16);
        // A row takes 16 pixels and a line of one, so five rows without the last line need 5 * 17
        // - 1 = 84 pixels.
        grid.setGeometry(0, 0, 140, 5 * 17 - 1);
        form.show();
        // A Qt widget reports the focus only in an active window, so this has to come after show
        // and before setFocus.
        QApplication::setActiveWindow(view().window());
        grid.setFocus();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the focus.
        ASSERT_TRUE(grid.hasFocus());
        // Installed last, so that nothing done during the set-up is recorded.
        grid.OnSelectCell = [this](int col, int row) {
            asked.emplace_back(col, row);
            // Read before the answer is given: it shows that the question comes while the old cell
            // is still current.
            currentWhenAsked.push_back(current());
            return allow;
        };
    }

    platform::qt::GridView& view() const {
        // The cast is unchecked and relies on the widget behind a TStringGrid being a GridView.
        return *static_cast<platform::qt::GridView*>(platform::qt::widgetOf(grid));
    }
    QPoint current() const { return QPoint(grid.currentCol(), grid.currentRow()); }
    QPoint centre(int col, int row) const {
        const platform::TRect box = grid.cellRect(col, row);
        return QRect(box.left, box.top, box.width, box.height).center();
    }
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view().viewport(), button, modifiers, centre(col, row));
    }
    void wheel(int delta) {
        QWidget* viewport = view().viewport();
        const QPointF at = viewport->rect().center();
        // The pixel delta stays empty and only the angle is given. In Qt's units 120 is one notch
        // of a common wheel, and a negative value turns it towards the user.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    bool highlighted(int col, int row) {
        // The cell's coordinates are used as pixels of the grabbed view, so the viewport must
        // start at the view's corner. The match is exact at one point, so text drawn across the
        // centre would spoil it.
        return view().grab().toImage().pixelColor(centre(col, row)) ==
               view().palette().color(QPalette::Active, QPalette::Highlight);
    }
    // The focus frame on an empty cell: the outline's pixels with an odd x + y inverted, the
    // rest in the cell colour.
    bool framed(int col, int row) {
        const QImage image = view().grab().toImage();
        const QColor plain = platform::qt::toQColor(grid.cellColor(), view().palette());
        const QColor inverted(255 - plain.red(), 255 - plain.green(), 255 - plain.blue());
        const platform::TRect box = grid.cellRect(col, row);
        // The centre must have the plain cell colour, which rules out a cell that is highlighted
        // as well as framed.
        bool all = image.pixelColor(centre(col, row)) == plain;
        for (int y = box.top; y <= box.bottom(); ++y) {
            for (int x = box.left; x <= box.right(); ++x) {
                const bool outline =
                    x == box.left || x == box.right() || y == box.top || y == box.bottom();
                if (outline) {
                    // With a white cell, the outline pixel at 10,5 has the odd sum 15 and must be
                    // black, while its neighbour at 11,5 must stay white.
                    all = all && image.pixelColor(x, y) == ((x + y) % 2 != 0 ? inverted : plain);
                }
            }
        }
        return all;
    }

    core::VirtualClock clock;
    // From here to grid each member is built from the one above it, so their order must stay.
    // Destruction runs the other way, taking the form before its toolkit and timers.
    platform::VirtualTimerScheduler timers{clock};
    platform::qt::QtToolkit toolkit{timers};
    platform::TForm form{toolkit};
    TStringGrid& grid = *new TStringGrid(form, 3, 10);
    bool allow = true;
    Cells asked;
    // Runs parallel to asked: the same index belongs to the same question.
    Cells currentWhenAsked;
};

TEST_F(SelectCell, ALeftPressOnAFreeCellAsksFirstThenMoves) {
    click(2, 3);
    EXPECT_EQ(asked, Cells{QPoint(2, 3)});
    EXPECT_EQ(currentWhenAsked, Cells{QPoint(1, 0)});
    EXPECT_EQ(current(), QPoint(2, 3));

    // Pressing the cell that is already current asks again, unlike a key that cannot move.
    click(2, 3);
    EXPECT_EQ(asked, (Cells{QPoint(2, 3), QPoint(2, 3)}));
}

TEST_F(SelectCell, ARefusedMoveKeepsTheCurrentCell) {
    allow = false;
    click(2, 3);
    QTest::keyClick(&view(), Qt::Key_Down);
    wheel(-120);
    // With each move refused, the key and the wheel both start from (1, 0) again, so both ask
    // about (1, 1).
    EXPECT_EQ(asked, (Cells{QPoint(2, 3), QPoint(1, 1), QPoint(1, 1)}));
    EXPECT_EQ(current(), QPoint(1, 0));
}

TEST_F(SelectCell, TheGridTakesTheFocusOnAPress) {
    view().clearFocus();
    click(2, 1);
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(asked, Cells{QPoint(2, 1)});
}

TEST_F(SelectCell, ADoubleClickAsksOnlyForItsFirstPress) {
    click(2, 4);
    // Qt delivers a double-click event in place of the second press. The click above gives the
    // first press and release, and the release below completes the sequence.
    QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, centre(2, 4));
    QTest::mouseRelease(view().viewport(), Qt::LeftButton, {}, centre(2, 4));
    EXPECT_EQ(asked, Cells{QPoint(2, 4)});
}

TEST_F(SelectCell, FixedColumnsAndOtherButtonsNeverAsk) {
    click(0, 2);
    click(2, 2, Qt::RightButton);
    click(2, 2, Qt::MiddleButton);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), QPoint(1, 0));
}

TEST_F(SelectCell, AShiftPressOnlyWidensTheBlockUntilTheCurrentCellMoves) {
    click(2, 3, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), QPoint(1, 0));
    // The block runs from the current cell (1, 0) to the pressed cell (2, 3), so (1, 1) is inside
    // it and (2, 4) is one row below.
    EXPECT_TRUE(highlighted(2, 3));
    EXPECT_TRUE(highlighted(1, 1));
    EXPECT_FALSE(highlighted(2, 4));

    // The key moves from (1, 0), not from the pressed corner, hence the question about (2, 0). The
    // move also drops the block.
    QTest::keyClick(&view(), Qt::Key_Right);
    EXPECT_EQ(asked, Cells{QPoint(2, 0)});
    EXPECT_TRUE(framed(2, 0));
    EXPECT_FALSE(highlighted(1, 0));
    EXPECT_FALSE(highlighted(2, 3));
}

TEST_F(SelectCell, TheCurrentCellShowsAFocusFrameInPlaceOfTheHighlightWhileTheGridHasTheFocus) {
    click(2, 3);
    EXPECT_TRUE(framed(2, 3));
    EXPECT_FALSE(highlighted(2, 3));

    TStringGrid& other = *new TStringGrid(form, 1, 1);
    other.setGeometry(150, 0, 20, 20);
    // Made after the window was shown, Qt leaves it hidden.
    platform::qt::widgetOf(other)->show();
    // Delivers the paints still waiting from the new widget before the counter goes in, so that
    // they are not taken for the effect of the focus change.
    QApplication::processEvents();
    PaintCounter counter;
    view().viewport()->installEventFilter(&counter);
    other.setFocus();
    QApplication::processEvents();
    // Checked before any grab: grabbing renders the view afresh, so it would count as a paint and
    // would show the right colours even if the grid had not repainted by itself.
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(highlighted(2, 3));
    EXPECT_FALSE(framed(2, 3));

    // The grabs just above painted too, so their events must be dropped before the next check.
    counter.paints = 0;
    grid.setFocus();
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(framed(2, 3));
}

TEST_F(SelectCell, DraggingAfterAPressOnlyWidensTheBlock) {
    QTest::mousePress(view().viewport(), Qt::LeftButton, {}, centre(2, 1));
    QTest::mouseMove(view().viewport(), centre(2, 2));
    QTest::mouseMove(view().viewport(), centre(1, 3));
    // The pointer ends on the fixed column, yet the block keeps its edge at column 1: it covers
    // columns 1 and 2 in rows 1 to 3. The current cell (2, 1) is left out of the highlight check
    // below because it shows the frame.
    QTest::mouseMove(view().viewport(), centre(0, 3));
    QTest::mouseRelease(view().viewport(), Qt::LeftButton, {}, centre(0, 3));
    EXPECT_EQ(asked, Cells{QPoint(2, 1)});
    EXPECT_EQ(current(), QPoint(2, 1));
    for (const QPoint& cell : {QPoint(1, 1), QPoint(2, 3), QPoint(1, 3)}) {
        EXPECT_TRUE(highlighted(cell.x(), cell.y())) << cell.x() << "," << cell.y();
    }
    EXPECT_FALSE(highlighted(2, 4));
    EXPECT_FALSE(highlighted(1, 0));
}

struct KeyCase {
    QPoint start;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPoint target;  // the start again when the key cannot move
};

TEST_F(SelectCell, KeysThatMoveTheCurrentCellAskOnceAndScrollItIntoView) {
    // A page is the five visible rows: from row 3 PageDown goes to 8, from row 7 it would reach 12
    // and stops at 9, the last row. Home stops at column 1, since column 0 is fixed. Shift leaves
    // the targets unchanged, while Control sends Home and End to the first and last free cell.
    const KeyCase cases[] = {
        {{1, 3}, Qt::Key_Up, {}, {1, 2}},
        {{1, 3}, Qt::Key_Down, {}, {1, 4}},
        {{1, 3}, Qt::Key_Right, {}, {2, 3}},
        {{2, 3}, Qt::Key_Left, {}, {1, 3}},
        {{1, 3}, Qt::Key_Down, Qt::ShiftModifier, {1, 4}},
        {{1, 3}, Qt::Key_Down, Qt::ControlModifier, {1, 4}},
        {{1, 3}, Qt::Key_PageDown, {}, {1, 8}},
        {{1, 7}, Qt::Key_PageDown, {}, {1, 9}},
        {{1, 7}, Qt::Key_PageUp, {}, {1, 2}},
        {{1, 3}, Qt::Key_PageUp, {}, {1, 0}},
        {{2, 3}, Qt::Key_Home, {}, {1, 3}},
        {{1, 3}, Qt::Key_End, {}, {2, 3}},
        {{2, 5}, Qt::Key_Home, Qt::ControlModifier, {1, 0}},
        {{1, 3}, Qt::Key_End, Qt::ControlModifier, {2, 9}},
        {{2, 6}, Qt::Key_Home, Qt::ShiftModifier, {1, 6}},
        // At an edge: no move, no question.
        {{1, 0}, Qt::Key_Up, {}, {1, 0}},
        {{1, 9}, Qt::Key_Down, {}, {1, 9}},
        {{1, 3}, Qt::Key_Left, {}, {1, 3}},
        {{2, 3}, Qt::Key_Right, {}, {2, 3}},
        {{1, 9}, Qt::Key_PageDown, {}, {1, 9}},
        {{1, 0}, Qt::Key_PageUp, {}, {1, 0}},
        {{1, 3}, Qt::Key_Home, {}, {1, 3}},
        {{2, 3}, Qt::Key_End, {}, {2, 3}},
        {{1, 0}, Qt::Key_Home, Qt::ControlModifier, {1, 0}},
        {{2, 9}, Qt::Key_End, Qt::ControlModifier, {2, 9}},
        {{1, 3}, Qt::Key_A, {}, {1, 3}},
    };
    for (const KeyCase& c : cases) {
        grid.setCurrentCell(c.start.x(), c.start.y());
        // Drops the question from the case before; moving the cell by program asks none.
        asked.clear();
        QTest::keyClick(&view(), c.key, c.modifiers);
        const Cells expected = c.target == c.start ? Cells{} : Cells{c.target};
        EXPECT_EQ(asked, expected) << c.key << " from " << c.start.x() << "," << c.start.y();
        EXPECT_EQ(current(), c.target) << c.key << " from " << c.start.x() << "," << c.start.y();
        // The target row must lie within the rows shown: for row 9 with five visible rows, topRow
        // has to be at least 5.
        EXPECT_GE(c.target.y(), grid.topRow());
        EXPECT_LT(c.target.y(), grid.topRow() + grid.visibleRows());
    }
}

TEST_F(SelectCell, TheWheelHandsOnItsAngleWithItsSign) {
    grid.setCurrentCell(1, 3);
    wheel(-120);
    EXPECT_EQ(asked, Cells{QPoint(1, 4)});
    wheel(120);
    EXPECT_EQ(asked, (Cells{QPoint(1, 4), QPoint(1, 3)}));
}

TEST_F(SelectCell, TheWheelDoesNothingWithoutTheFocus) {
    view().clearFocus();
    // The event is sent straight to the viewport, so it arrives without the focus and the grid
    // itself has to ignore it.
    wheel(-120);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), QPoint(1, 0));
}

TEST_F(SelectCell, ProgramMovesAndFocusChangesNeverAsk) {
    grid.setCurrentCell(2, 7);
    grid.setCell(1, 1, "x");
    view().clearFocus();
    grid.setFocus();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), QPoint(2, 7));
    // Scrolled no further than needed: with five rows shown, 3 is the smallest top row that brings
    // row 7 into view.
    EXPECT_EQ(grid.topRow(), 3);
}

TEST_F(SelectCell, ADisabledGridTakesNoInput) {
    grid.setEnabled(false);
    click(2, 3);
    QTest::keyClick(&view(), Qt::Key_Down);
    wheel(-120);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), QPoint(1, 0));
}

TEST_F(SelectCell, WithoutAHandlerEveryMoveIsAllowed) {
    // An empty handler counts as consent. The click goes to (2, 4), and the key then moves on to
    // row 5, beyond the five rows shown at first.
    grid.OnSelectCell = nullptr;
    click(2, 4);
    QTest::keyClick(&view(), Qt::Key_Down);
    EXPECT_EQ(current(), QPoint(2, 5));
}

}  // namespace
