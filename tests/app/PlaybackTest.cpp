/*
 * Runs pattern playback on timers that the tests move on with advanceMs instead of waiting.
 * Checking CheckBox1 starts Timer1, and each tick moves PatternIndex to the next row and normally
 * sends that row's two speeds, which the bench records in a text trace. The start also disables
 * the grid and toggles the keypad lock, whose frame uses up part of the first period. Many tests
 * clear the trace after the start, so that it holds the frames of the ticks alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/widgets/Colors.h"
#include "tests/support/FormBench.h"
#include "tests/support/Traces.h"

namespace {

const std::string& Lock = LockTrace;
const std::string& Unlock = UnlockTrace;

// In the traces below 0x50 carries the M1 value and 0x70 the M2 value: row 1 gives 0x50 with 1 and
// 0x70 with 98.
std::string speed(int command, int v) {
    return frameTrace(command, v, 0);
}

class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        bench.start();
        // Row r plays M1 = r and M2 = 99 - r, so consecutive rows always differ.
        for (std::size_t r = 0; r < 64; ++r) {
            form().PatternImage[r] = std::uint8_t(r);
            form().PatternImage[64 + r] = std::uint8_t(99 - r);
        }
        form().RefreshPatternGrid();
        bench.trace.clear();
    }
    TForm1& form() { return *bench.form; }
    void toggleEnable() { bench.op->click(*form().CheckBox1); }
    std::string trace() const { return bench.trace.str(); }

    FormBench bench;
};

TEST_F(Playback, SixtyFourTicksPlayRowsOneTo63ThenRowZero) {
    toggleEnable();
    EXPECT_TRUE(form().CheckBox1->isChecked());
    EXPECT_FALSE(form().StringGrid1->isEnabled());
    EXPECT_TRUE(form().Timer1->enabled());
    EXPECT_EQ(trace(), Lock);
    EXPECT_EQ(form().SpeedButton9->caption(), "UNLock");

    std::vector<int> played;
    // The form's own handler is copied out first and called from the replacement, which notes the
    // index after the row has played. Calling OnTimer itself from the lambda would recurse without
    // end.
    const std::function<void()> handler = form().Timer1->OnTimer;
    form().Timer1->OnTimer = [&] {
        handler();
        played.push_back(form().PatternIndex);
    };
    bench.trace.clear();
    // The countdown began before the lock frame, whose pauses took 15 ms of it.
    bench.timers.advanceMs(1000 - 15 - 1);
    EXPECT_TRUE(played.empty());
    // The first advance was 984 ms and this one is 63001. With the 15 of the lock frame they make
    // 64000, the exact moment of tick 64.
    bench.timers.advanceMs(64 * 1000 - (1000 - 15 - 1) - 15);

    std::vector<int> expected;
    for (int r = 1; r <= 63; ++r) {
        expected.push_back(r);
    }
    expected.push_back(0);
    EXPECT_EQ(played, expected);
    EXPECT_EQ(form().Label3->caption(), "Pattern: 0");
    EXPECT_TRUE(trace().starts_with(speed(0x50, 1) + " " + speed(0x70, 98) + " "));
    EXPECT_TRUE(trace().ends_with(" " + speed(0x50, 0) + " " + speed(0x70, 99)));
    // 64 ticks, two frames each, six trace events to a frame: 768.
    EXPECT_EQ(bench.trace.events().size(), 64u * 2 * 6);
    // Played, not stored: the grid and the image keep their rows, the selected row stays.
    EXPECT_EQ(form().StringGrid1->cell(1, 0), " 0");
    EXPECT_EQ(form().PatternImage[64 + 5], 94);
    EXPECT_EQ(form().SelectedRow, 0);
    EXPECT_EQ(form().Shape2->brushColor(), platform::clWhite);  // 64 changes, back to white
}

TEST_F(Playback, UncheckingStopsAndUnlocksAndTheNextStartGoesOn) {
    toggleEnable();
    bench.timers.advanceMs(3000);
    toggleEnable();
    EXPECT_FALSE(form().Timer1->enabled());
    EXPECT_TRUE(form().StringGrid1->isEnabled());
    EXPECT_EQ(form().SpeedButton9->caption(), "Lock");
    EXPECT_TRUE(trace().ends_with(Unlock));
    EXPECT_EQ(form().Label3->caption(), "Pattern: 3");
    EXPECT_EQ(form().Shape2->brushColor(), platform::clGreen);
    // With the timer off, five seconds pass without a step. Playback then resumes from index 3 and
    // shows row 4 next, not row 1.
    bench.timers.advanceMs(5000);
    EXPECT_EQ(form().PatternIndex, 3);
    toggleEnable();
    bench.timers.advanceMs(1000);
    EXPECT_EQ(form().Label3->caption(), "Pattern: 4");
}

TEST_F(Playback, CheckingAfterALockByHandUnlocksInstead) {
    bench.op->click(*form().SpeedButton9);
    bench.trace.clear();
    toggleEnable();
    // The check box toggles the lock rather than setting it, so after a lock by hand checking
    // unlocks and unchecking locks.
    EXPECT_EQ(trace(), Unlock);
    toggleEnable();
    EXPECT_EQ(trace(), Unlock + " " + Lock);
}

TEST_F(Playback, TheSpaceBarTogglesTooAndTheProgramsOwnCheckDoesNothing) {
    form().CheckBox1->setFocus();
    bench.op->key(*form().CheckBox1, platform::TKey::Space);
    EXPECT_TRUE(form().Timer1->enabled());
    bench.trace.clear();
    // Set from code, the box changes without running its click action, so the timer goes on and no
    // unlock frame is sent.
    form().CheckBox1->setChecked(false);
    EXPECT_TRUE(form().Timer1->enabled());
    EXPECT_EQ(trace(), "");
}

TEST_F(Playback, ARowEqualToTheSlidersSendsNothing) {
    form().PatternImage[1] = 50;
    form().PatternImage[64 + 1] = 50;
    form().RefreshPatternGrid();
    toggleEnable();
    bench.trace.clear();
    bench.timers.advanceMs(1000);
    EXPECT_EQ(form().Label3->caption(), "Pattern: 1");
    EXPECT_EQ(trace(), "");
    // Together with the label, green proves that the tick ran; an empty trace alone could also
    // mean that nothing happened.
    EXPECT_EQ(form().Shape2->brushColor(), platform::clGreen);
}

TEST_F(Playback, ARowAbove99Plays99AndStaysAsItIs) {
    form().PatternImage[1] = 200;
    form().RefreshPatternGrid();
    toggleEnable();
    bench.trace.clear();
    bench.timers.advanceMs(1000);
    EXPECT_EQ(trace(), speed(0x50, 99) + " " + speed(0x70, 98));
    EXPECT_EQ(form().StringGrid1->cell(1, 1), " 200");
    EXPECT_EQ(form().PatternImage[1], 200);
}

TEST(PlaybackEmptyGrid, StillBlinksAndCounts) {
    // Kept out of the fixture because COM2: has to be busy before start(), and the fixture's SetUp
    // starts the form before a test body runs.
    FormBench bench;
    bench.os.busyDevices.insert("COM2:");
    TForm1& form = bench.start();
    bench.trace.clear();
    bench.op->click(*form.CheckBox1);
    bench.trace.clear();
    bench.timers.advanceMs(2000);
    EXPECT_EQ(form.Label3->caption(), "Pattern: 2");
    EXPECT_EQ(form.Shape2->brushColor(), platform::clWhite);
    bench.timers.advanceMs(1000);
    EXPECT_EQ(form.Shape2->brushColor(), platform::clGreen);
    EXPECT_EQ(bench.trace.str(), "");
}

TEST_F(Playback, ThePeriodSliderSetsTheIntervalAndItsText) {
    bench.op->focus(*form().TrackBar3);
    for (int i = 0; i < 4; ++i) {
        bench.op->key(*form().TrackBar3, platform::TKey::Right);
    }
    EXPECT_EQ(form().TrackBar3->position(), 5);
    EXPECT_EQ(form().Timer1->interval(), 5000);
    EXPECT_EQ(form().Label2->caption(), "Period = 5 sec");
    EXPECT_FALSE(form().Timer1->enabled());
}

TEST_F(Playback, APeriodChangeRestartsTheCountdownAndAnUnchangedOneDoesNot) {
    toggleEnable();
    bench.timers.advanceMs(600);
    form().TrackBar3->setPosition(2);
    // The 600 ms already counted are dropped: the new 2000 ms period runs from the change, so 1999
    // ms is still too early.
    bench.timers.advanceMs(1999);
    EXPECT_EQ(form().PatternIndex, 0);
    bench.timers.advanceMs(1);
    EXPECT_EQ(form().PatternIndex, 1);

    bench.timers.advanceMs(1500);
    // The end of a drag that moved nothing notifies with the same period.
    bench.op->drag(*form().TrackBar3, {});
    EXPECT_EQ(form().Timer1->interval(), 2000);
    // 1500 + 500 ms complete the 2000 ms period. A restart at the drag would have put the tick off
    // by another 1500.
    bench.timers.advanceMs(500);
    EXPECT_EQ(form().PatternIndex, 2);
}

TEST_F(Playback, WhileOffThePeriodIsOnlyStored) {
    form().TrackBar3->setPosition(3);
    bench.timers.advanceMs(10000);
    toggleEnable();
    bench.timers.advanceMs(3000 - 15 - 1);  // the lock frame's pauses count too
    EXPECT_EQ(form().PatternIndex, 0);
    bench.timers.advanceMs(1);
    EXPECT_EQ(form().PatternIndex, 1);
}

TEST_F(Playback, TicksSendFramesWhileAConfirmationWaits) {
    toggleEnable();
    bench.trace.clear();
    // Runs while the box is open, so two periods elapse inside the click and rows 1 and 2 are
    // played before it returns.
    bench.dialogs.whileWaiting = [this] { bench.timers.advanceMs(2000); };
    bench.dialogs.answers = {false};
    bench.op->click(*form().SpeedButton2);
    EXPECT_EQ(form().Label3->caption(), "Pattern: 2");
    EXPECT_EQ(trace(), speed(0x50, 1) + " " + speed(0x70, 98) + " " + speed(0x50, 2) + " " +
                           speed(0x70, 97));
}

TEST_F(Playback, TicksGoOnWhileEveryKindOfBoxWaits) {
    struct Case {
        const char* name;
        std::function<void(FormBench&)> open;
    };
    const Case cases[] = {
        {"message box",
         [](FormBench& b) {
             b.op->type(*b.form->Edit2, "abc");
             b.op->click(*b.form->Button1);
         }},
        {"file dialog", [](FormBench& b) { b.op->click(*b.form->SpeedButton7); }},
        {"close question", [](FormBench& b) { b.form->close(); }},
    };
    toggleEnable();
    bench.dialogs.whileWaiting = [this] { bench.timers.advanceMs(1000); };
    int played = 0;
    // Each box stays open for one period and playback carries over between cases, so the index is
    // 1, 2 and then 3.
    for (const Case& c : cases) {
        c.open(bench);
        ++played;
        EXPECT_EQ(form().PatternIndex, played) << c.name;
    }
}

TEST_F(Playback, ARefusedTimerLeavesTheGridAndTheKeypadAlone) {
    // The countdown starts before the lock frame goes out, so a refused timer can leave the keypad
    // untouched and the trace empty.
    bench.timers.refuseNext = true;
    toggleEnable();
    EXPECT_EQ(bench.dialogs.texts(), std::vector<std::string>{"Not enough timers available."});
    EXPECT_TRUE(form().StringGrid1->isEnabled());
    EXPECT_EQ(form().SpeedButton9->caption(), "Lock");
    EXPECT_EQ(trace(), "");
}

}  // namespace
