/*
 * Checks how a track bar turns scroll codes, keys, the wheel and the mouse into positions and
 * OnChange calls. The TrackBar fixture records the position at each call, so `seen` shows both
 * where the bar went and how often it notified. User input may notify without moving, as at the
 * end of a scroll, whereas setPosition notifies just when the position changes. TrackBarPress adds
 * a virtual clock and scheduler, so the repeats of a held press run when a test advances them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"
#include "tests/widgets/ControlBench.h"

using platform::TKey;
using platform::TScrollCode;
using platform::TThumbSide;
using platform::TTrackBar;

namespace {

using Positions = std::vector<int>;

// A 0..99 track bar at 50; each OnChange records the position it saw.
struct TrackBar : testing::Test {
    ControlBench bench;
    TTrackBar& bar = bench.make<TTrackBar>();
    Positions seen;

    void SetUp() override {
        bar.setRange(0, 99);
        bar.setPosition(50);
        // Installed last, so the initial position is not recorded.
        bar.OnChange = [this] { seen.push_back(bar.position()); };
    }
    void startAt(int position) {
        bar.setPosition(position);
        // Cleared after the move, because setPosition notifies when it changes the position.
        seen.clear();
    }
};

TEST_F(TrackBar, EveryNotificationMovesClampedAndFiresEvenWhenThePositionStays) {
    const struct {
        int line;
        int page;
        int start;
        TScrollCode code;
        int thumb;
        int moved;
    } cases[] = {
        {1, 2, 50, TScrollCode::LineDown, 0, 51},     {1, 2, 50, TScrollCode::LineUp, 0, 49},
        {1, 2, 50, TScrollCode::PageDown, 0, 52},     {1, 2, 50, TScrollCode::PageUp, 0, 48},
        {5, 10, 50, TScrollCode::LineDown, 0, 55},    {5, 10, 50, TScrollCode::PageUp, 0, 40},
        {1, 2, 50, TScrollCode::Top, 0, 0},           {1, 2, 50, TScrollCode::Bottom, 0, 99},
        {1, 2, 0, TScrollCode::LineUp, 0, 0},         {1, 2, 99, TScrollCode::PageDown, 0, 99},
        {1, 2, 50, TScrollCode::ThumbTrack, 70, 70},  {1, 2, 50, TScrollCode::ThumbTrack, 120, 99},
        {1, 2, 50, TScrollCode::ThumbPosition, 3, 3}, {1, 2, 50, TScrollCode::EndScroll, 0, 50},
    };
    for (const auto& c : cases) {
        bar.setLineSize(c.line);
        bar.setPageSize(c.page);
        startAt(c.start);
        bar.UserScroll(c.code, c.thumb);
        EXPECT_EQ(seen, Positions{c.moved}) << c.start << " code " << int(c.code);
    }
}

TEST_F(TrackBar, SetPositionClampsAndNotifiesOnlyWhenThePositionMoves) {
    const struct {
        int start;
        int requested;
        Positions seen;
    } cases[] = {
        {99, 120, {}}, {50, 120, {99}}, {0, -5, {}}, {50, -5, {0}}, {50, 50, {}}, {50, 51, {51}},
    };
    for (const auto& c : cases) {
        startAt(c.start);
        bar.setPosition(c.requested);
        EXPECT_EQ(seen, c.seen) << c.start << " -> " << c.requested;
        EXPECT_EQ(bar.position(), c.seen.empty() ? c.start : c.seen.back());
    }
}

TEST_F(TrackBar, ARangeThatCutsThePositionMovesItSilently) {
    // Starts above the new maximum, so that the range has to pull the position from 70 down to 10.
    startAt(70);
    bar.setRange(0, 10);
    EXPECT_EQ(bar.position(), 10);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TrackBar, ADisabledTrackBarTakesNoInput) {
    bar.setEnabled(false);
    bar.UserScroll(TScrollCode::LineDown);
    bar.UserScroll(TScrollCode::EndScroll);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(bar.position(), 50);
}

TEST_F(TrackBar, KeysScrollOnEachPressAndEndTheScrollOnlyWhenTheyReallyComeUp) {
    const struct {
        int line;
        int page;
        int start;
        TKey key;
        int moved;
    } cases[] = {
        {1, 2, 50, TKey::Down, 51},     {1, 2, 50, TKey::Right, 51},
        {1, 2, 50, TKey::Up, 49},       {1, 2, 50, TKey::Left, 49},
        {1, 2, 50, TKey::PageDown, 52}, {1, 2, 50, TKey::PageUp, 48},
        {1, 2, 50, TKey::Home, 0},      {1, 2, 50, TKey::End, 99},
        {1, 2, 0, TKey::Up, 0},         {1, 2, 99, TKey::PageDown, 99},
        {5, 10, 50, TKey::Right, 55},   {5, 10, 50, TKey::PageUp, 40},
    };
    for (const auto& c : cases) {
        bar.setLineSize(c.line);
        bar.setPageSize(c.page);
        startAt(c.start);
        EXPECT_TRUE(bar.UserKeyDown(c.key));
        // True marks the key-up as part of auto-repeat: it is taken but does not end the scroll,
        // so nothing is added to `seen`.
        EXPECT_TRUE(bar.UserKeyUp(c.key, true));
        EXPECT_EQ(seen, Positions{c.moved}) << c.start << " key " << int(c.key);
        EXPECT_TRUE(bar.UserKeyUp(c.key, false));
        // The real release ends the scroll and notifies a second time with the same position.
        EXPECT_EQ(seen, (Positions{c.moved, c.moved})) << c.start << " key " << int(c.key);
    }

    startAt(50);
    // Keys the bar has no use for are reported as not taken.
    for (TKey other : {TKey::A, TKey::Space, TKey::Enter, TKey::Tab}) {
        EXPECT_FALSE(bar.UserKeyDown(other));
        EXPECT_FALSE(bar.UserKeyUp(other, false));
    }
    EXPECT_TRUE(seen.empty());
}

TEST_F(TrackBar, EachWholeWheelStepMovesALineOnlyWhileTheTrackBarHasTheFocus) {
    bar.setFocus();
    ASSERT_TRUE(bar.hasFocus());
    // Cases run in turn: a part of a step left over would carry into the next.
    const struct {
        std::vector<int> deltas;
        Positions seen;
    } cases[] = {
        {{-120}, {51}},     {{120}, {49}},           {{-240}, {51, 52}},
        {{-60, -60}, {51}}, {{-120, 120}, {51, 50}}, {{60}, {}},
    };
    for (const auto& c : cases) {
        startAt(50);
        for (int delta : c.deltas) {
            bar.UserWheel(delta);
        }
        EXPECT_EQ(seen, c.seen) << c.deltas.front();
    }

    // The half step above stays; steps without the focus are not kept for later.
    auto& other = bench.make<TTrackBar>();
    other.setFocus();
    startAt(50);
    bar.UserWheel(-120);
    bar.UserWheel(-60);
    EXPECT_TRUE(seen.empty());
    bar.setFocus();
    // Together with the 60 left from the table this makes 120, one line up to 49. Had the -60 sent
    // without the focus been kept, it would have cancelled that remainder.
    bar.UserWheel(60);
    EXPECT_EQ(seen, Positions{49});
}

// A press whose point lies wherever `side` says, on a track bar whose repeats run on a virtual
// clock.
struct TrackBarPress : TrackBar {
    core::VirtualClock clock;
    platform::VirtualTimerScheduler timers{clock};
    // Read afresh each time the bar asks, so a test can change it while the button is held.
    TThumbSide side = TThumbSide::TowardsMinimum;

    bool press() {
        return bar.UserMouseDown([this] { return side; }, timers);
    }
};

TEST_F(TrackBarPress, AChannelPressPagesAndRepeatsWhileHeldUntilTheThumbReachesThePoint) {
    ASSERT_TRUE(press());
    EXPECT_EQ(seen, Positions{48});
    // One millisecond short of the delay nothing repeats; the next one brings the first repeat,
    // and after that the shorter or longer repeatIntervalMs applies.
    timers.advanceMs(TTrackBar::repeatDelayMs - 1);
    EXPECT_EQ(seen, Positions{48});
    timers.advanceMs(1);
    EXPECT_EQ(seen, (Positions{48, 46}));
    timers.advanceMs(TTrackBar::repeatIntervalMs);
    EXPECT_EQ(seen, (Positions{48, 46, 44}));
    // A second button meanwhile is no press of its own.
    EXPECT_FALSE(press());

    // As if the thumb had arrived under the pointer: paging stops and the repeat timer is given
    // back, though the press lasts until the release.
    side = TThumbSide::OnThumb;
    timers.advanceMs(10'000);
    EXPECT_EQ(seen, (Positions{48, 46, 44}));
    EXPECT_EQ(timers.activeCount(), 0u);
    EXPECT_TRUE(bar.UserMouseUp());
    // The release ends the scroll with one more notification at 44; a second release has no press
    // to end.
    EXPECT_EQ(seen, (Positions{48, 46, 44, 44}));
    EXPECT_FALSE(bar.UserMouseUp());

    startAt(50);
    side = TThumbSide::TowardsMaximum;
    // Released before the delay runs out, so there is one page and one end, both at 52.
    ASSERT_TRUE(press());
    EXPECT_TRUE(bar.UserMouseUp());
    EXPECT_EQ(seen, (Positions{52, 52}));
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(TrackBarPress, AThumbDragScrollsToEachNewPositionAndEndsOnTheRelease) {
    side = TThumbSide::OnThumb;
    // Without a press a move is not taken.
    EXPECT_FALSE(bar.UserMouseMove(60));
    ASSERT_TRUE(press());
    for (int position : {51, 51, 53, 120, 99}) {
        EXPECT_TRUE(bar.UserMouseMove(position));
    }
    // The second 51 repeats the position, and after 120 is clamped to 99 the final 99 does too, so
    // five moves give three notifications.
    EXPECT_EQ(seen, (Positions{51, 53, 99}));
    EXPECT_TRUE(bar.UserMouseUp());
    EXPECT_EQ(seen, (Positions{51, 53, 99, 99}));
    EXPECT_EQ(timers.activeCount(), 0u);

    startAt(50);
    ASSERT_TRUE(press());
    EXPECT_TRUE(bar.UserMouseUp());
    // A press on the thumb does not page, so the single entry comes from the release.
    EXPECT_EQ(seen, Positions{50});
}

TEST_F(TrackBarPress, DisablingEndsAHeldPressWithoutAnEndAndADisabledBarTakesNone) {
    ASSERT_TRUE(press());
    bar.setEnabled(false);
    EXPECT_EQ(timers.activeCount(), 0u);
    timers.advanceMs(10'000);
    EXPECT_FALSE(press());
    // Enabling again does not revive the press, so the release is not taken and `seen` keeps just
    // the first page.
    bar.setEnabled(true);
    EXPECT_FALSE(bar.UserMouseUp());
    EXPECT_EQ(seen, Positions{48});

    // A handler that disables the bar on the first page leaves no repeat behind.
    startAt(50);
    // Runs inside press(), during the first page. The press still counts as taken, but no repeat
    // timer may outlive it.
    bar.OnChange = [this] { bar.setEnabled(false); };
    ASSERT_TRUE(press());
    EXPECT_EQ(timers.activeCount(), 0u);
}

}  // namespace
