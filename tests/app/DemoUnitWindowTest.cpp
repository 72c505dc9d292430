/*
 * Drives the demo window from a simulated laser unit and reads back its dials, keypad text, EEPROM
 * table and frame log. Bytes or direct field changes alter the unit, and the window shows them at
 * its next refresh. Two clocks run separately: nanoseconds for the bytes going to the unit and
 * milliseconds for the window's animation and highlights. The last test checks the wording of
 * frame meanings without a window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "demo/DemoUnitFrameMeaning.h"
#include "demo/DemoUnitWindow.h"
#include "sim/FrameLog.h"
#include "sim/LaserUnit.h"

namespace {

// Has to stay below the unit's half-frame timeout, or the frames sent through receive() would be
// dropped in pieces.
constexpr std::int64_t ByteGapNs = 5'000'000;

class DemoUnitWindowTest : public ::testing::Test {
protected:
    // Bytes reach the unit 5 ms apart, as the program sends them.
    void receive(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t byte : bytes) {
            // The time carries on over separate calls, so a later frame never starts before an
            // earlier one.
            unitNs_ += ByteGapNs;
            unit.receive(byte, unitNs_);
        }
    }
    // Moves only the window's clock; step(0) is a refresh with no time elapsed.
    void step(std::int64_t ms) {
        nowMs_ += ms;
        window.refresh();
    }

    sim::LaserUnit unit;
    std::function<void()> onLineUpdate;
    std::int64_t unitNs_ = 0;
    std::int64_t nowMs_ = 0;
    // Declared last because its callbacks use the members above, which must exist before the
    // window is built and until it is gone.
    demo::DemoUnitWindow window{unit,
                                [this] {
                                    if (onLineUpdate) {
                                        onLineUpdate();
                                    }
                                },
                                [this] { return nowMs_; }};
};

// Degrees clockwise from one angle to the other, the short way round.
double turned(double from, double to) {
    // The remainder lies between -180 and 180, so a dial going from 350 to 10 degrees counts as 20
    // and not as -340.
    return std::remainder(to - from, 360.0);
}

// Expected values for M1, with clockwise positive. Speed 99 is 49 steps above the stop: 49/50 of
// 360 degrees a second gives 35.28 degrees in 0.1 s, counter-clockwise and therefore negative.
struct TurnCase {
    std::uint8_t speed;
    const char* word;
    double degreesIn100Ms;
};

TEST_F(DemoUnitWindowTest, DialsTurnByElapsedTimeTheWayAndAsFastAsTheSpeedSays) {
    // A turn a second 50 steps from the stop: 0.1 s at 75 is 0.05 of a turn.
    const TurnCase cases[] = {
        {50, "stop", 0.0},
        {75, "counter-clockwise", -18.0},
        {99, "counter-clockwise", -35.28},
        {60, "counter-clockwise", -7.2},
        {25, "clockwise", 18.0},
        {0, "clockwise", 36.0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(int{c.speed});
        unit.m1Speed = c.speed;
        // M2 gets the speed mirrored about 50, so its dial must turn by the same amount the other
        // way.
        unit.m2Speed = std::uint8_t(100 - c.speed);
        // Lets the window take in the new speeds without elapsed time, so that the next 100 ms
        // count wholly for them.
        step(0);
        const double m1Start = window.m1Dial().angle();
        const double m2Start = window.m2Dial().angle();
        step(100);
        EXPECT_NEAR(turned(m1Start, window.m1Dial().angle()), c.degreesIn100Ms, 1e-9);
        EXPECT_NEAR(turned(m2Start, window.m2Dial().angle()), -c.degreesIn100Ms, 1e-9);
        // A further refresh at the same time must not move the dial: the angle follows the clock,
        // not the number of refreshes.
        step(0);
        EXPECT_NEAR(turned(m1Start, window.m1Dial().angle()), c.degreesIn100Ms, 1e-9);
        EXPECT_EQ(window.m1Dial().speedText().toStdString(), std::to_string(c.speed));
        EXPECT_EQ(window.m1Dial().turnText().toStdString(), c.word);
    }
}

TEST_F(DemoUnitWindowTest, KeypadIndicatorFollowsTheLock) {
    EXPECT_EQ(window.keypadText(), "Keypad: free");
    unit.keypadLocked = true;
    step(33);
    EXPECT_EQ(window.keypadText(), "Keypad: locked (PC only)");
    unit.keypadLocked = false;
    step(33);
    EXPECT_EQ(window.keypadText(), "Keypad: free");
}

TEST_F(DemoUnitWindowTest, EepromTableShowsWritesAndHighlightsThemForASecond) {
    // Column 2 holds M2, whose values start at address 64, so row 18 is address 82.
    EXPECT_EQ(window.eepromCellText(18, 2).toInt(), unit.eeprom[64 + 18]);
    receive({0x57, 64 + 18, 0x37});
    step(33);
    EXPECT_EQ(window.eepromCellText(18, 2), "55");
    EXPECT_TRUE(window.eepromCellHighlighted(18, 2));
    EXPECT_FALSE(window.eepromCellHighlighted(18, 1));
    // The highlight began with the refresh at 33 ms. At 1032 ms it is 999 ms old and still shown;
    // one more millisecond ends it.
    step(999);
    EXPECT_TRUE(window.eepromCellHighlighted(18, 2));
    step(1);
    EXPECT_FALSE(window.eepromCellHighlighted(18, 2));
    EXPECT_EQ(window.eepromCellText(18, 2), "55");
}

TEST_F(DemoUnitWindowTest, RefreshBringsTheLineUpToDateBeforeReadingTheUnit) {
    onLineUpdate = [this] {
        receive({0x50, 53, 0x00});
        // Stays the last statement, because the assignment destroys the lambda that is running.
        onLineUpdate = nullptr;
    };
    step(33);
    EXPECT_EQ(window.m1Dial().speedText(), "53");
    ASSERT_EQ(window.logEntries().size(), 1);
}

TEST_F(DemoUnitWindowTest, LogShowsEachFrameAsTheUnitPrintsItWithItsMeaning) {
    EXPECT_TRUE(window.logEntries().isEmpty());
    receive({0x45, 0x00, 0x00});
    receive({0x57, 0x12, 0x37});
    step(33);
    // The third byte is left out, and the idle call one nanosecond past the timeout makes the unit
    // log a dropped half frame.
    receive({0x50, 53});
    unit.idle(unitNs_ + sim::LaserUnit::HalfFrameTimeoutNs + 1);
    step(33);

    const QStringList entries = window.logEntries();
    ASSERT_EQ(entries.size(), 3);
    // Times in the log count from the start of the first frame.
    const std::int64_t origin = unit.frames[0].startNs;
    const char* meanings[] = {"probe", "EEPROM write 0x12 = 0x37 (pattern 18 M1)",
                              "dropped half frame: M1 speed 53"};
    for (int i = 0; i < 3; ++i) {
        const QString expected = QString::fromStdString(sim::FormatFrame(unit.frames[i], origin)) +
                                 "\n  \u2192 " + meanings[i];
        // The window's entries contain non-breaking spaces, which are made plain before the
        // comparison with the unit's own format.
        EXPECT_EQ(QString(entries[i]).replace(QChar::Nbsp, ' '), expected);
    }
}

TEST_F(DemoUnitWindowTest, LogKeepsOnlyTheNewestEntries) {
    // Sends one frame more than the log holds, so the first, with speed 0, falls out and speed 1
    // leads. The last expectation needs LogCapacity to be a multiple of 100, which makes the
    // newest speed 0 again.
    for (int i = 0; i <= demo::DemoUnitWindow::LogCapacity; ++i) {
        receive({0x50, std::uint8_t(i % 100), 0x00});
    }
    step(33);
    const QStringList entries = window.logEntries();
    ASSERT_EQ(entries.size(), demo::DemoUnitWindow::LogCapacity);
    EXPECT_TRUE(entries.front().endsWith("M1 speed 1"));
    EXPECT_TRUE(entries.back().endsWith("M1 speed 0"));
}

sim::FrameRecord frame(std::vector<std::uint8_t> bytes,
                       sim::FrameRecord::Outcome outcome = sim::FrameRecord::Outcome::Executed) {
    sim::FrameRecord record;
    record.bytes = std::move(bytes);
    record.outcome = outcome;
    return record;
}

TEST(DemoUnitFrameMeaning, NamesEachCommandAndWhatBecameOfIt) {
    using Outcome = sim::FrameRecord::Outcome;
    // Addresses below 64 are M1 patterns and those from 64 up are M2: 0x12 is pattern 18 of M1,
    // 0x7F is 127 - 64 = 63 of M2. Address 0x80 is past the table and gets no pattern. A third
    // byte of 0x20 marks a typed speed.
    const std::pair<sim::FrameRecord, std::string> cases[] = {
        {frame({0x45, 0x00, 0x00}), "probe"},
        {frame({0x50, 53, 0x00}), "M1 speed 53"},
        {frame({0x70, 0, 0x20}), "M2 speed 0 (typed)"},
        {frame({0x41, 0x00, 0x00}), "keypad lock"},
        {frame({0x61, 0x00, 0x00}), "keypad unlock"},
        {frame({0x52, 0x12, 0x12}), "EEPROM read 0x12 (pattern 18 M1)"},
        {frame({0x57, 0x7F, 0x37}), "EEPROM write 0x7F = 0x37 (pattern 63 M2)"},
        {frame({0x50}, Outcome::Dropped), "dropped half frame: M1 speed"},
        {frame({0x57, 0x40}, Outcome::Dropped),
         "dropped half frame: EEPROM write 0x40 (pattern 0 M2)"},
        {frame({0x52, 0x80, 0x00}, Outcome::Rejected), "rejected: EEPROM read 0x80"},
        {frame({0x70, 60, 0x07}, Outcome::Rejected), "rejected: M2 speed 60"},
        {frame({0x13}, Outcome::Ignored), "byte 0x13, not a command"},
    };
    for (const auto& [record, meaning] : cases) {
        EXPECT_EQ(demo::describeFrame(record), meaning);
    }
}

}  // namespace
