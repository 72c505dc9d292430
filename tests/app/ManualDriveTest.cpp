/*
 * Covers driving the two motors by hand: sliders, typed speeds, stop and reverse, row selection in
 * the grid and the keypad lock. A slider that moves notifies the form, which sends a speed frame
 * and writes the value into the entry box, the selected grid row and the image; most other inputs
 * work by moving a slider. The first tests compare the exact bytes and pauses on the line. The
 * table-driven ones at the end look from the unit's side, at the frames it executed or dropped,
 * and compare its state with what the window shows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/FormBench.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/Traces.h"

namespace {

using Kind = platform::ScriptedDialogs::Shown::Kind;

// A slider frame: command 0x50 for M1 or 0x70 for M2, the speed, and a third byte of 0.
std::string m1(int v) {
    return frameTrace(0x50, v, 0);
}
std::string m2(int v) {
    return frameTrace(0x70, v, 0);
}
// The frame of a typed speed, which the unit receives with 0x20 as its third byte instead of 0.
std::string direct(int command, int v) {
    return typedSpeedTrace(command, v);
}

class ManualDrive : public StartedWindow {};

TEST_F(ManualDrive, DraggingM1SendsAFramePerNotificationAndStoresTheSelectedRow) {
    bench.op->drag(*form().TrackBar1, {51, 52, 53});
    // Three positions give four frames, because the end of the drag notifies once more with the
    // last position.
    EXPECT_EQ(trace(), m1(51) + " " + m1(52) + " " + m1(53) + " " + m1(53));
    EXPECT_EQ(form().Edit1->text(), "53");
    EXPECT_EQ(form().StringGrid1->cell(1, 0), " 53");
    EXPECT_EQ(form().PatternImage[0], 53);
    EXPECT_EQ(form().StringGrid1->cell(2, 0), " 0");
    bench.com2.advance();
    EXPECT_EQ(bench.unit.m1Speed, 53);
}

TEST_F(ManualDrive, EachNotificationUpdatesTheBoxAndTheRowBeforeTheNext) {
    // The entry box and the grid follow every frame, not just the last one.
    std::vector<std::pair<std::string, std::string>> after;
    // A copy, not a reference: the wrapper set on the next line replaces OnChange and would
    // otherwise call itself.
    const std::function<void()> handler = form().TrackBar1->OnChange;
    form().TrackBar1->OnChange = [&] {
        handler();
        after.emplace_back(form().Edit1->text(), form().StringGrid1->cell(1, 0));
    };
    bench.op->drag(*form().TrackBar1, {51, 52});
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(after, (std::vector<P>{P{"51", " 51"}, P{"52", " 52"}, P{"52", " 52"}}));
}

// A slider position to start from, the text typed, the expected line traffic and the position
// afterwards.
struct DirectCase {
    const char* name;
    int startAt;
    const char* text;
    std::string trace;
    int endsAt;
};

class DirectSendM1 : public ManualDrive, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectSendM1, SendsTheTypedValueThenMovesTheSlider) {
    // The trace is cleared after this, so a frame caused by moving the slider here is not counted.
    form().TrackBar1->setPosition(GetParam().startAt);
    bench.trace.clear();
    bench.op->type(*form().Edit1, GetParam().text);
    bench.op->click(*form().Button3);
    EXPECT_EQ(trace(), GetParam().trace);
    EXPECT_EQ(form().TrackBar1->position(), GetParam().endsAt);
}

// The value is limited to 0..99 and sent as a typed frame, then the slider moves there and sends
// its own. From 50, "120" gives a typed 99 and a slider 99; when the slider is already at the
// target it does not notify and the typed frame stands alone. "$10" is hexadecimal, so 16.
INSTANTIATE_TEST_SUITE_P(
    ManualDrive, DirectSendM1,
    ::testing::Values(DirectCase{"AboveTheRange", 50, "120", direct(0x50, 99) + " " + m1(99), 99},
                      DirectCase{"AlreadyThere", 50, "50", direct(0x50, 50), 50},
                      DirectCase{"AlreadyAt99", 99, "120", direct(0x50, 99), 99},
                      DirectCase{"Negative", 50, "-1", direct(0x50, 0) + " " + m1(0), 0},
                      DirectCase{"Hex", 50, "$10", direct(0x50, 0x10) + " " + m1(16), 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManualDrive, DirectSendOfTextThatIsNoNumberSendsNothing) {
    bench.op->type(*form().Edit1, "abc");
    bench.op->click(*form().Button3);
    // The conversion fails before anything is sent, and the slider stays where it was.
    EXPECT_EQ(trace(), "");
    ASSERT_EQ(bench.dialogs.shown.size(), 1u);
    EXPECT_EQ(bench.dialogs.shown[0], (platform::ScriptedDialogs::Shown{
                                          Kind::Exception, "'abc' is not a valid integer value."}));
    EXPECT_EQ(form().TrackBar1->position(), 50);
}

TEST_F(ManualDrive, DirectSendM2UsesItsOwnBoxAndSlider) {
    bench.op->type(*form().Edit2, "300");
    bench.op->click(*form().Button1);
    EXPECT_EQ(trace(), direct(0x70, 99) + " " + m2(99));
    EXPECT_EQ(form().TrackBar2->position(), 99);
    EXPECT_EQ(form().TrackBar1->position(), 50);
}

TEST_F(ManualDrive, EnterPutsExactlyTwoBytesOnTheLineThenKeepsItQuiet) {
    bench.op->type(*form().Edit1, "75");
    bench.trace.clear();
    bench.op->key(*form().Edit1, platform::TKey::Enter);
    // 75 is 0x4B. No third byte follows, so the unit has only a half frame, and the 60 ms of quiet
    // let it drop that before another frame's first byte could complete it.
    EXPECT_EQ(trace(), "w2F8:50 p10 w2F8:4B p60");
    // Unlike the button, Enter moves no slider, and so the row stays unchanged too.
    EXPECT_EQ(form().TrackBar1->position(), 50);
    EXPECT_EQ(form().StringGrid1->cell(1, 0), " 0");
    EXPECT_EQ(form().Edit1->text(), "75");

    bench.trace.clear();
    bench.op->type(*form().Edit1, "x");
    bench.op->key(*form().Edit1, platform::TKey::Enter);
    EXPECT_EQ(trace(), "");
    EXPECT_EQ(bench.dialogs.texts().back(), "'x' is not a valid integer value.");
}

TEST_F(ManualDrive, StopAndReverse) {
    struct Case {
        platform::TSpeedButton* button;
        platform::TTrackBar* bar;
        int from;
        int to;
        std::string trace;
    };
    // Reverse mirrors the position about 50 as 100 - position, limited to 99: 30 becomes 70, 99
    // becomes 1 and 0 becomes 99. At 50 it changes nothing and sends nothing.
    const Case cases[] = {
        {form().SpeedButton3, form().TrackBar1, 30, 70, m1(70)},
        {form().SpeedButton5, form().TrackBar1, 0, 99, m1(99)},
        {form().SpeedButton10, form().TrackBar2, 99, 1, m2(1)},
        {form().SpeedButton11, form().TrackBar2, 50, 50, ""},
        // Stop sends one frame, whether the slider moves or not.
        {form().SpeedButton6, form().TrackBar1, 70, 50, m1(50)},
        {form().SpeedButton12, form().TrackBar2, 13, 50, m2(50)},
        {form().SpeedButton6, form().TrackBar1, 50, 50, m1(50)},
        {form().SpeedButton12, form().TrackBar2, 50, 50, m2(50)},
    };
    for (const Case& c : cases) {
        c.bar->setPosition(c.from);
        bench.trace.clear();
        bench.op->click(*c.button);
        EXPECT_EQ(c.bar->position(), c.to) << c.from;
        EXPECT_EQ(trace(), c.trace) << c.from;
    }
}

TEST_F(ManualDrive, StopAt50LeavesTheBoxAndTheRowAlone) {
    bench.op->type(*form().Edit1, "87");
    bench.op->click(*form().SpeedButton6);
    // With the slider already at 50 there is no change notification. Stop sends the frame itself,
    // and the box and the row, which follow the notification, keep their values.
    EXPECT_EQ(trace(), m1(50));
    EXPECT_EQ(form().Edit1->text(), "87");
    EXPECT_EQ(form().StringGrid1->cell(1, 0), " 0");
}

TEST_F(ManualDrive, SelectingARowLoadsItsSpeedsAndLeavesItAsItWas) {
    form().PatternImage[5] = 20;
    form().PatternImage[64 + 5] = 80;
    form().RefreshPatternGrid();
    // Redrawing the grid from the image neither selects a row nor moves a slider.
    EXPECT_EQ(trace(), "");
    bench.op->clickCell(*form().StringGrid1, 2, 5);
    EXPECT_EQ(form().SelectedRow, 5);
    // Both sliders move to the row's speeds and their notifications send the frames. The
    // notifications also write into the selected row, so the selection must change before the
    // sliders move, or 20 and 80 would land in row 0.
    EXPECT_EQ(trace(), m1(20) + " " + m2(80));
    EXPECT_EQ(form().StringGrid1->cell(1, 5), " 20");
    EXPECT_EQ(form().StringGrid1->cell(2, 5), " 80");
    EXPECT_EQ(form().StringGrid1->currentRow(), 5);

    // Clicking the same cell again loads it again, with nothing to send.
    bench.trace.clear();
    bench.op->clickCell(*form().StringGrid1, 2, 5);
    EXPECT_EQ(trace(), "");

    // Now the sliders edit row 5.
    form().SpeedButton6Click();
    EXPECT_EQ(form().StringGrid1->cell(1, 5), " 50");
    EXPECT_EQ(form().PatternImage[5], 50);
    EXPECT_EQ(form().PatternImage[0], 0);
}

TEST_F(ManualDrive, ARowAbove99IsRewrittenAs99ThroughTheSlider) {
    form().PatternImage[7] = 200;
    form().PatternImage[64 + 7] = 50;
    form().RefreshPatternGrid();
    bench.op->clickCell(*form().StringGrid1, 1, 7);
    // The slider stops at 99, and its notification writes 99 back over the 200. M2 is already at
    // 50, so it sends nothing.
    EXPECT_EQ(trace(), m1(99));
    EXPECT_EQ(form().StringGrid1->cell(1, 7), " 99");
    EXPECT_EQ(form().PatternImage[7], 99);
}

TEST_F(ManualDrive, KeysAndWheelOnTheGridSelectRows) {
    form().PatternImage[1] = 11;
    form().PatternImage[2] = 22;
    form().RefreshPatternGrid();
    bench.op->focus(*form().StringGrid1);
    bench.op->key(*form().StringGrid1, platform::TKey::Down);
    EXPECT_EQ(form().SelectedRow, 1);
    bench.op->wheel(*form().StringGrid1, -120);
    EXPECT_EQ(form().SelectedRow, 2);
    // Row 1 moves both sliders. Row 2 has the same M2 speed of 0, so only M1 sends a frame there.
    EXPECT_EQ(trace(), m1(11) + " " + m2(0) + " " + m1(22));
}

TEST_F(ManualDrive, ColumnZeroShiftClickDragAndProgramWritesSelectNothing) {
    form().PatternImage[3] = 33;
    form().PatternImage[4] = 44;
    form().RefreshPatternGrid();
    platform::TStringGrid& grid = *form().StringGrid1;
    // Column 0 is not a speed column, the next click has Shift held, and setCurrentCell is a
    // change made by the program; none of the three loads a row.
    bench.op->clickCell(grid, 0, 3);
    bench.op->clickCell(grid, 1, 3, true);
    grid.setCurrentCell(1, 3);
    EXPECT_EQ(trace(), "");
    EXPECT_EQ(form().SelectedRow, 0);
    EXPECT_EQ(form().TrackBar1->position(), 50);

    // The press selects its row; moving on with the button held only widens the block.
    bench.op->dragCells(grid, {1, 1}, {1, 4});
    EXPECT_EQ(trace(), m1(0) + " " + m2(0));
    EXPECT_EQ(form().SelectedRow, 1);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_TRUE(grid.inBlock(1, 4));
}

TEST_F(ManualDrive, TheLockButtonTogglesTheKeypad) {
    bench.op->click(*form().SpeedButton9);
    // The caption names what the next click will do, so "UNLock" means that the keypad is locked.
    EXPECT_EQ(form().SpeedButton9->caption(), "UNLock");
    bench.op->click(*form().SpeedButton9);
    EXPECT_EQ(form().SpeedButton9->caption(), "Lock");
    EXPECT_EQ(trace(), frameTrace(0x41, 0, 0) + " " + frameTrace(0x61, 0, 0));
}

TEST_F(ManualDrive, SettingUpTheWindowSentNoSpeedOrLockFrame) {
    // A separate bench, because its trace still holds all start-up traffic.
    FormBench fresh;
    fresh.start();
    EXPECT_EQ(fresh.trace.str().find("w2F8:50"), std::string::npos);
    EXPECT_EQ(fresh.trace.str().find("w2F8:70"), std::string::npos);
    EXPECT_EQ(fresh.trace.str().find("w2F8:41"), std::string::npos);
}

// What the unit itself made of each input: every frame it took in after the set-up, with its
// outcome. Whatever speed, lock or write it executed, the window shows.
struct UnitCase {
    const char* name;
    // Runs before the frames are counted, so only what act causes is compared with the expected
    // list.
    std::function<void(FormBench&)> setUp;
    std::function<void(FormBench&)> act;
    std::vector<std::string> frames;
};

std::string describe(const sim::FrameRecord& frame) {
    std::string text;
    for (std::uint8_t byte : frame.bytes) {
        // Two hex digits, a blank and the terminator. The blank also separates the last byte from
        // the outcome, as in "50 16 00 executed".
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", byte);
        text += hex;
    }
    return text + sim::toString(frame.outcome);
}

// Enter held down: its press, auto-repeats 35 ms apart, and its release.
void holdEnter(FormBench& b, int repeats) {
    b.op->holdKey(*b.form->Edit1, platform::TKey::Enter, repeats, [&b] { b.timers.advanceMs(35); });
}

// Playback of a grid whose row 1 holds 22 and 78, left msBeforeTick short of its first tick.
std::function<void(FormBench&)> playbackDueIn(int msBeforeTick) {
    // The number is captured by value, since the returned function runs long after this call has
    // ended.
    return [msBeforeTick](FormBench& b) {
        b.form->PatternImage[1] = 22;
        b.form->PatternImage[64 + 1] = 78;
        b.form->RefreshPatternGrid();
        // Starts the playback and locks the keypad. For playbackDueIn(30), the 15 ms of pauses and
        // an advance of 955 ms make 970 ms, 30 short of the tick at 1000.
        b.op->click(*b.form->CheckBox1);
        // The countdown began before the lock frame's 15 ms of pauses.
        b.timers.advanceMs(unsigned(1000 - 15 - msBeforeTick));
    };
}

std::function<void(FormBench&)> sliderAt(int position) {
    return [position](FormBench& b) { b.form->TrackBar1->setPosition(position); };
}

std::function<void(FormBench&)> sendDirectM1(const char* text) {
    // Only the pointer is captured, so the text has to outlive the case table; string literals do.
    return [text](FormBench& b) {
        b.op->type(*b.form->Edit1, text);
        b.op->click(*b.form->Button3);
    };
}

const auto nothing = [](FormBench&) {};
// The frames of the first playback tick, which plays row 1: 22 is 0x16 and 78 is 0x4E. Defined
// above the case table, which copies these strings when it is initialised.
const std::vector<std::string> tickRowOne = {"50 16 00 executed", "70 4E 00 executed"};

// The typed values at 99 show limiting rather than cutting to a byte: 256 would become 0, 306
// would become 50 and 999 would become 231, yet each goes out as 0x63. One wheel notch on the
// focused slider moves it from 50 to 51, which is 0x33.
const UnitCase unitCases[] = {
    // "W" (87) and "A" (65) as the value: repeated frames would run together into EEPROM
    // writes and keypad locks.
    {"HeldEnterOn87",
     [](FormBench& b) { b.op->type(*b.form->Edit1, "87"); },
     [](FormBench& b) { holdEnter(b, 5); },
     {"50 57 dropped"}},
    {"HeldEnterOn65",
     [](FormBench& b) { b.op->type(*b.form->Edit1, "65"); },
     [](FormBench& b) { holdEnter(b, 4); },
     {"50 41 dropped"}},
    // The Enter frame's value goes out 20 ms before the tick is due.
    {"EnterThenATick",
     playbackDueIn(30),
     [](FormBench& b) {
         // 21 is 0x15. The tick falls due within the quiet time after the Enter frame, and its two
         // frames must still arrive whole, after the half frame has been dropped.
         b.op->type(*b.form->Edit1, "21");
         b.op->key(*b.form->Edit1, platform::TKey::Enter);
     },
     {"50 15 dropped", tickRowOne[0], tickRowOne[1]}},
    {"BadTextThenATick", playbackDueIn(45),
     [](FormBench& b) {
         // The failed conversion shows an error and sends nothing, and the playback tick must
         // still come.
         b.op->type(*b.form->Edit2, "abc");
         b.op->click(*b.form->Button1);
     },
     tickRowOne},
    {"Typed256At99", sliderAt(99), sendDirectM1("256"), {"50 63 20 executed"}},
    {"Typed306At99", sliderAt(99), sendDirectM1("306"), {"50 63 20 executed"}},
    {"Typed999At99", sliderAt(99), sendDirectM1("999"), {"50 63 20 executed"}},
    {"TypedMinus1At0", sliderAt(0), sendDirectM1("-1"), {"50 00 20 executed"}},
    {"Typed120At50", nothing, sendDirectM1("120"), {"50 63 20 executed", "50 63 00 executed"}},
    // The unit's own keypad has set its speeds; the sliders still read 50.
    {"StopM1At50",
     [](FormBench& b) { b.unit.m1Speed = 80; },
     [](FormBench& b) { b.op->click(*b.form->SpeedButton6); },
     {"50 32 00 executed"}},
    {"StopM2At50",
     [](FormBench& b) { b.unit.m2Speed = 10; },
     [](FormBench& b) { b.op->click(*b.form->SpeedButton12); },
     {"70 32 00 executed"}},
    {"WheelOverAnUnfocusedSlider",
     [](FormBench& b) { b.op->focus(*b.form->Edit1); },
     [](FormBench& b) { b.op->wheel(*b.form->TrackBar1, -120); },
     {}},
    {"WheelOverTheFocusedSlider",
     [](FormBench& b) { b.op->focus(*b.form->TrackBar1); },
     [](FormBench& b) { b.op->wheel(*b.form->TrackBar1, -120); },
     {"50 33 00 executed"}},
};

class UnitLog : public ManualDrive, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitLog, TheUnitExecutesOnlyWhatTheWindowShows) {
    GetParam().setUp(bench);
    // Delivers what the set-up sent before the count is taken, so that those frames stay out of
    // the comparison.
    bench.com2.advance();
    const std::size_t before = bench.unit.frames.size();
    GetParam().act(bench);
    // Long enough for a half frame to be dropped, too short for another tick.
    bench.timers.advanceMs(100);
    // Carries the line up to the new time, at which the unit drops a half frame still waiting for
    // its third byte.
    bench.com2.advance();

    std::vector<std::string> frames;
    for (std::size_t i = before; i < bench.unit.frames.size(); ++i) {
        frames.push_back(describe(bench.unit.frames[i]));
    }
    EXPECT_EQ(frames, GetParam().frames);
    // A dropped half frame must leave the speed as it was, so unit and slider agree even after
    // Enter.
    EXPECT_EQ(bench.unit.m1Speed, form().TrackBar1->position());
    EXPECT_EQ(bench.unit.m2Speed, form().TrackBar2->position());
    EXPECT_EQ(bench.unit.keypadLocked, form().SpeedButton9->caption() == "UNLock");
    // No case programs the EEPROM, so a difference would mean that bytes of separate frames ran
    // together into a write.
    EXPECT_EQ(bench.unit.eeprom, sim::LaserUnit::demoTable());
}

INSTANTIATE_TEST_SUITE_P(ManualDrive, UnitLog, ::testing::ValuesIn(unitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
