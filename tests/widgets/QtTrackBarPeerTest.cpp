/*
 * Sends Qt key, mouse and wheel events to the slider behind a TTrackBar and compares the positions
 * seen by OnChange, in order. The fixture runs on virtual timers, so a held press repeats only
 * when a test advances the clock. A move by key or mouse is notified once as it happens and again
 * on the release, which is why many expected lists end with the same position twice. Mouse points
 * are worked out from the drawn thumb rather than written as fixed pixels, so they follow the
 * style in use. The last test runs on the system timer scheduler instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "core/Clock.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"
#include "platform/widgets/qt/QtFormPeer.h"
#include "platform/widgets/qt/QtPeer.h"
#include "platform/widgets/qt/QtTimerScheduler.h"
#include "platform/widgets/qt/QtToolkit.h"
#include "platform/widgets/qt/QtTrackBarPeer.h"

using platform::TTrackBar;
using platform::TTrackBarOrientation;

// Real Qt input on a track bar reaches it as the notifications a native track bar sends.
namespace {

using Positions = std::vector<int>;

// The cast is unchecked and relies on the widget behind a TTrackBar being a Slider.
platform::qt::Slider& sliderOf(TTrackBar& trackBar) {
    return *static_cast<platform::qt::Slider*>(platform::qt::widgetOf(trackBar));
}

// A 0..99 track bar at 50, long enough for several pixels a step. Each OnChange records the
// position it saw.
struct TrackBar : testing::Test {
    core::VirtualClock clock;
    platform::VirtualTimerScheduler timers{clock};
    platform::qt::QtToolkit toolkit{timers};
    platform::TForm form{toolkit};
    TTrackBar& trackBar = *new TTrackBar(form);
    // Must stay below trackBar, whose widget it looks up while the fixture is being constructed.
    platform::qt::Slider& bar = sliderOf(trackBar);
    Positions seen;

    void SetUp() override {
        form.setClientSize(420, 420);
        trackBar.setRange(0, 99);
        trackBar.setPosition(50);
        setOrientation(Qt::Horizontal);
        // Hooked up last, so that the range, position and orientation set above leave nothing in
        // seen.
        trackBar.OnChange = [this] { seen.push_back(trackBar.position()); };
    }

    void setOrientation(Qt::Orientation orientation) {
        const bool horizontal = orientation == Qt::Horizontal;
        trackBar.setOrientation(horizontal ? TTrackBarOrientation::Horizontal
                                           : TTrackBarOrientation::Vertical);
        // The long side follows the orientation: about 400 pixels for 100 positions gives a little
        // under 4 pixels a step.
        trackBar.setGeometry(0, 0, horizontal ? 400 : 30, horizontal ? 30 : 400);
    }
    void setValue(int position) {
        trackBar.setPosition(position);
        // Forgets whatever the move recorded, so that a case sees only what its own input causes.
        seen.clear();
    }

    // The thumb's rectangle at another position, looked up without notifying.
    QRect thumbAt(int position) {
        const int was = bar.value();
        bar.setValue(position);
        const QRect thumb = bar.thumbRect();
        // The old value is put back before returning, so a call in the middle of a drag leaves the
        // slider where the drag had it.
        bar.setValue(was);
        return thumb;
    }

    void wheel(int delta) {
        const QPointF at = bar.rect().center();
        QWheelEvent event(at, bar.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered to the slider directly and handled before the call returns, wherever the focus
        // is.
        QApplication::sendEvent(&bar, &event);
    }

    // The wheel goes to the focused control only.
    void focus() {
        QWidget* window = bar.window();
        window->show();
        // The window has to be shown and active before the slider can really hold the focus, so
        // the order of these calls matters.
        QApplication::setActiveWindow(window);
        bar.setFocus();
        ASSERT_TRUE(bar.hasFocus());
    }

    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat) {
        // The event is built by hand in order to set its auto-repeat flag.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&bar, &event);
    }
};

struct KeyCase {
    Qt::Orientation orientation;
    int lineSize;
    int pageSize;
    int start;
    Qt::Key key;
    // The position after the press; the release is expected to report it once more.
    int moved;
};

TEST_F(TrackBar, EachKeyClickMovesAndNotifiesThenNotifiesAgainOnRelease) {
    // Down, Right and PageDown raise the position in both orientations, because a vertical bar has
    // its minimum at the top. With a line of 5, Right takes 50 to 55; with a page of 10, PageUp
    // takes it to 40. A key that cannot move, such as Home at 0, still notifies on the press and
    // on the release.
    const KeyCase cases[] = {
        {Qt::Horizontal, 1, 2, 50, Qt::Key_Down, 51},
        {Qt::Horizontal, 1, 2, 50, Qt::Key_Right, 51},
        {Qt::Horizontal, 1, 2, 50, Qt::Key_Up, 49},
        {Qt::Horizontal, 1, 2, 50, Qt::Key_Left, 49},
        {Qt::Horizontal, 1, 2, 50, Qt::Key_PageDown, 52},
        {Qt::Horizontal, 1, 2, 50, Qt::Key_PageUp, 48},
        {Qt::Horizontal, 1, 2, 50, Qt::Key_Home, 0},
        {Qt::Horizontal, 1, 2, 50, Qt::Key_End, 99},
        {Qt::Horizontal, 1, 2, 0, Qt::Key_Home, 0},
        {Qt::Horizontal, 1, 2, 0, Qt::Key_Up, 0},
        {Qt::Horizontal, 1, 2, 99, Qt::Key_PageDown, 99},
        {Qt::Horizontal, 5, 10, 50, Qt::Key_Right, 55},
        {Qt::Horizontal, 5, 10, 50, Qt::Key_PageUp, 40},
        {Qt::Vertical, 1, 2, 50, Qt::Key_Up, 49},
        {Qt::Vertical, 1, 2, 50, Qt::Key_Down, 51},
        {Qt::Vertical, 1, 2, 50, Qt::Key_PageDown, 52},
    };
    for (const KeyCase& c : cases) {
        setOrientation(c.orientation);
        trackBar.setLineSize(c.lineSize);
        trackBar.setPageSize(c.pageSize);
        setValue(c.start);
        QTest::keyPress(&bar, c.key);
        EXPECT_EQ(seen, Positions{c.moved}) << c.start << " key " << c.key;
        QTest::keyRelease(&bar, c.key);
        EXPECT_EQ(seen, (Positions{c.moved, c.moved})) << c.start << " key " << c.key;
    }
}

TEST_F(TrackBar, AHeldKeyNotifiesEachRepeatAndOnceWhenItComesUp) {
    sendKey(QEvent::KeyPress, Qt::Key_Down, false);
    for (int repeat = 0; repeat < 2; ++repeat) {
        // Qt reports a held key as pairs of release and press flagged as repeats. Such a release
        // must stay silent: the presses give 51, 52 and 53, and only the real release below adds
        // the second 53.
        sendKey(QEvent::KeyRelease, Qt::Key_Down, true);
        sendKey(QEvent::KeyPress, Qt::Key_Down, true);
    }
    sendKey(QEvent::KeyRelease, Qt::Key_Down, false);
    EXPECT_EQ(seen, (Positions{51, 52, 53, 53}));
}

TEST_F(TrackBar, OtherKeysNeitherMoveNorNotify) {
    QTest::keyClick(&bar, Qt::Key_A);
    QTest::keyClick(&bar, Qt::Key_Space);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(trackBar.position(), 50);
}

TEST_F(TrackBar, DraggingTheThumbNotifiesEachNewPositionAndTheRelease) {
    const QPoint grab = bar.thumbRect().center();
    // The distance from the thumb's left edge to the grabbed point. Keeping the pointer at this
    // distance from the left edge of thumbAt(position) drags the thumb to exactly that position.
    const int offset = grab.x() - bar.thumbRect().left();
    QTest::mousePress(&bar, Qt::LeftButton, {}, grab);
    // Taking hold of the thumb is not a change; only moves and the release notify.
    EXPECT_TRUE(seen.empty());
    for (int position : {51, 52, 53}) {
        QTest::mouseMove(&bar, QPoint(thumbAt(position).left() + offset, grab.y()));
    }
    // Within the same step: the position stays, so no notification.
    QTest::mouseMove(&bar, QPoint(thumbAt(53).left() + offset + 1, grab.y()));
    EXPECT_EQ(seen, (Positions{51, 52, 53}));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(thumbAt(53).left() + offset, grab.y()));
    EXPECT_EQ(seen, (Positions{51, 52, 53, 53}));
}

TEST_F(TrackBar, ReleasingTheThumbNotifiesEvenWhenItDidNotMove) {
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.thumbRect().center());
    // One entry only: the press on the thumb is silent and the release reports the unchanged 50.
    EXPECT_EQ(seen, Positions{50});
}

struct ChannelCase {
    Qt::Orientation orientation;
    int beyondThumb;  // pixels before (negative) or after the thumb on screen
    // The position after one page of 2 from 50, the page size the bar starts with.
    int paged;
};

TEST_F(TrackBar, AChannelClickPagesTowardsThePointThenNotifiesTheRelease) {
    // Vertical track bars have their minimum at the top.
    const ChannelCase cases[] = {
        {Qt::Horizontal, -20, 48},
        {Qt::Horizontal, 20, 52},
        {Qt::Vertical, -20, 48},
        {Qt::Vertical, 20, 52},
    };
    for (const ChannelCase& c : cases) {
        setOrientation(c.orientation);
        setValue(50);
        const QRect thumb = bar.thumbRect();
        const bool horizontal = c.orientation == Qt::Horizontal;
        // Measured from the edge on the side of the click, so that 20 pixels beyond it lie in the
        // channel however large the thumb is drawn.
        const int edge = c.beyondThumb < 0 ? (horizontal ? thumb.left() : thumb.top())
                                           : (horizontal ? thumb.right() : thumb.bottom());
        const QPoint at = horizontal ? QPoint(edge + c.beyondThumb, thumb.center().y())
                                     : QPoint(thumb.center().x(), edge + c.beyondThumb);
        QTest::mousePress(&bar, Qt::LeftButton, {}, at);
        // The page is taken on the press already; the release only repeats the notification.
        EXPECT_EQ(seen, Positions{c.paged}) << c.orientation << " " << c.beyondThumb;
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
        EXPECT_EQ(seen, (Positions{c.paged, c.paged})) << c.orientation << " " << c.beyondThumb;
    }
    // The last case left the bar vertical. Qt draws the minimum of a vertical slider at the bottom
    // unless its appearance is inverted.
    EXPECT_TRUE(bar.invertedAppearance());
}

TEST_F(TrackBar, AHeldChannelPressRepeatsUntilTheThumbReachesThePoint) {
    // Taken from the thumb's centre at 30, which paging by 2 from 50 can reach, so the loop below
    // is sure to end.
    const QPoint at(thumbAt(30).center().x(), bar.thumbRect().center().y());
    Positions expected = {48};
    // Follows the paging by the drawn thumb: 48, 46, 44 and on, until its rectangle covers the
    // point. A thumb wider than a step covers it before its centre gets there, so the last
    // position may be above 30.
    for (int position = 48; !thumbAt(position).contains(at);) {
        position -= 2;
        expected.push_back(position);
    }
    // Makes sure the way is long enough to need several repeats after the first page.
    ASSERT_GT(expected.size(), 3u);

    // The repeat's timing is the track bar's (TrackBarTest); here the slider's drawing tells
    // when the thumb has reached the point.
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    // Ten virtual seconds pass at once. If the repeat did not stop at the point, more positions
    // would appear in seen.
    timers.advanceMs(10'000);
    EXPECT_EQ(seen, expected);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    expected.push_back(expected.back());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(TrackBar, DisablingTheTrackBarStopsAHeldChannelPress) {
    const QPoint at(thumbAt(10).center().x(), bar.thumbRect().center().y());
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    // Comes while the button is still down: the page from the press stays, but the repeat timer
    // must go.
    trackBar.setEnabled(false);
    timers.advanceMs(10'000);
    EXPECT_EQ(seen, Positions{48});
    EXPECT_EQ(timers.activeCount(), 0u);
    trackBar.setEnabled(true);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    // The press ended when the bar was disabled, so this late release adds no second 48, even
    // though the bar is enabled again.
    EXPECT_EQ(seen, Positions{48});
}

TEST_F(TrackBar, RightAndMiddleClicksDoNothing) {
    // A left press at this point would page to 48, and a left click on the thumb would notify 50,
    // so both places would show a button that is wrongly taken.
    const QPoint channel(bar.thumbRect().left() - 20, bar.thumbRect().center().y());
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (const QPoint& at : {channel, bar.thumbRect().center()}) {
            QTest::mouseClick(&bar, button, {}, at);
        }
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(trackBar.position(), 50);
    EXPECT_EQ(timers.activeCount(), 0u);
}

// The steps' rules are the track bar's (TrackBarTest); here Qt's wheel reaches them.
TEST_F(TrackBar, EachWholeWheelStepMovesOneLineAndNotifies) {
    focus();
    // Turning towards the user raises the position: -120 gives 51, then twice 120 gives 50 and 49.
    // The final -60 is half a step and changes nothing yet.
    for (int delta : {-120, 120, 120, -60}) {
        wheel(delta);
    }
    EXPECT_EQ(seen, (Positions{51, 50, 49}));
}

TEST_F(TrackBar, TheWheelMovesNothingWithoutTheFocus) {
    bar.show();
    // A window of its own that takes the focus, so the slider is certain not to have it.
    QLineEdit focused;
    focused.show();
    QApplication::setActiveWindow(&focused);
    focused.setFocus();
    ASSERT_TRUE(focused.hasFocus());
    wheel(-120);
    // Half a step, to see whether a part is stored while the wheel is being ignored.
    wheel(-60);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(trackBar.position(), 50);
    // A wheel over it never gives it the focus either.
    EXPECT_NE(bar.focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);

    // Nothing from those steps is kept for later.
    focus();
    // Had the earlier -60 been kept, this one would complete a whole step of 120 and move the bar.
    // Only the next one may do that.
    wheel(-60);
    EXPECT_TRUE(seen.empty());
    wheel(-60);
    EXPECT_EQ(seen, Positions{51});
}

TEST(TrackBarOnSystemTimers, PagesAndPaintsWithTicks) {
    platform::QtTimerScheduler timers;
    platform::qt::QtToolkit toolkit{timers};
    platform::TForm form{toolkit};
    auto& trackBar = *new TTrackBar(form, TTrackBarOrientation::Vertical);
    trackBar.setRange(0, 99);
    trackBar.setTickMarks(platform::TTickMarks::Both);
    trackBar.setFrequency(5);
    trackBar.setGeometry(0, 0, 45, 145);
    int changes = 0;
    trackBar.OnChange = [&] { ++changes; };
    platform::qt::Slider& bar = sliderOf(trackBar);
    // The tick marks and the frequency set on the track bar must arrive in the slider's own
    // properties.
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(bar.tickInterval(), 5);
    const QPoint below(bar.thumbRect().center().x(), bar.thumbRect().bottom() + 20);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, below);
    // Below the thumb means towards the maximum on a vertical bar, so one page leads from 0 to 2.
    // The press and the release make the two changes.
    EXPECT_EQ(trackBar.position(), 2);
    EXPECT_EQ(changes, 2);
    // Grabbing renders the slider, so its painting runs with ticks on both sides; the check asks
    // only that an image comes out.
    EXPECT_FALSE(bar.grab().isNull());
}

}  // namespace
