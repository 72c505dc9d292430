/*
 * Scrolls a track bar by user codes, by setPosition and by setRange, and checks both where it ends
 * and what OnChange reported. The fixture's handler appends each reported position to `seen`, so
 * an expected list fixes the number of notifications as well as their values. User codes are
 * expected to report even a move that goes nowhere, setPosition only a real one, and setRange
 * none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/widgets/TTrackBar.h"
#include "tests/widgets/ControlBench.h"

using platform::TScrollCode;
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
        // Set before the handler is attached, so `seen` starts empty.
        bar.setPosition(50);
        bar.OnChange = [this] { seen.push_back(bar.position()); };
    }
    void startAt(int position) {
        bar.setPosition(position);
        // Moving to the start may itself notify; dropping that entry leaves just what the step
        // under test reports.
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
        // One entry is wanted per call: from 50 with page 10, PageUp gives {40}; LineUp at 0 still
        // gives {0}.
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
        // No notification means no move: 99 -> 120 clamps to 99, where the bar already was.
        EXPECT_EQ(bar.position(), c.seen.empty() ? c.start : c.seen.back());
    }
}

TEST_F(TrackBar, ARangeThatCutsThePositionMovesItSilently) {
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

}  // namespace
