#include <gtest/gtest.h>

#include <QTimer>
#include <vector>

#include "platform/widgets/Colors.h"
#include "tests/support/FormBench.h"
#include "tests/support/Input.h"
#include "tests/support/Traces.h"

namespace {

const std::string& Lock = LockTrace;
const std::string& Unlock = UnlockTrace;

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
    void toggleEnable() { QTest::mouseClick(form().CheckBox1, Qt::LeftButton); }
    std::string trace() const { return bench.trace.str(); }

    FormBench bench;
};

TEST_F(Playback, SixtyFourTicksPlayRowsOneTo63ThenRowZero) {
    toggleEnable();
    EXPECT_TRUE(form().CheckBox1->isChecked());
    EXPECT_FALSE(form().StringGrid1->isEnabled());
    EXPECT_TRUE(form().Timer1->enabled());
    EXPECT_EQ(trace(), Lock);
    EXPECT_EQ(form().SpeedButton9->text(), "UNLock");

    std::vector<int> played;
    QObject::connect(form().Timer1, &platform::TTimer::timer,
                     [&] { played.push_back(form().PatternIndex); });
    bench.trace.clear();
    // The countdown began before the lock frame, whose pauses took 15 ms of it.
    bench.timers.advanceMs(1000 - 15 - 1);
    EXPECT_TRUE(played.empty());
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
    EXPECT_EQ(form().SpeedButton9->text(), "Lock");
    EXPECT_TRUE(trace().ends_with(Unlock));
    EXPECT_EQ(form().Label3->caption(), "Pattern: 3");
    EXPECT_EQ(form().Shape2->brushColor(), platform::clGreen);
    bench.timers.advanceMs(5000);
    EXPECT_EQ(form().PatternIndex, 3);
    toggleEnable();
    bench.timers.advanceMs(1000);
    EXPECT_EQ(form().Label3->caption(), "Pattern: 4");
}

TEST_F(Playback, CheckingAfterALockByHandUnlocksInstead) {
    QTest::mouseClick(form().SpeedButton9, Qt::LeftButton);
    bench.trace.clear();
    toggleEnable();
    EXPECT_EQ(trace(), Unlock);
    toggleEnable();
    EXPECT_EQ(trace(), Unlock + " " + Lock);
}

TEST_F(Playback, TheSpaceBarTogglesTooAndTheProgramsOwnCheckDoesNothing) {
    form().CheckBox1->setFocus();
    QTest::keyClick(form().CheckBox1, Qt::Key_Space);
    EXPECT_TRUE(form().Timer1->enabled());
    bench.trace.clear();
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
    FormBench bench;
    bench.os.busyDevices.insert("COM2:");
    TForm1& form = bench.start();
    bench.trace.clear();
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    bench.trace.clear();
    bench.timers.advanceMs(2000);
    EXPECT_EQ(form.Label3->caption(), "Pattern: 2");
    EXPECT_EQ(form.Shape2->brushColor(), platform::clWhite);
    bench.timers.advanceMs(1000);
    EXPECT_EQ(form.Shape2->brushColor(), platform::clGreen);
    EXPECT_EQ(bench.trace.str(), "");
}

TEST_F(Playback, ThePeriodSliderSetsTheIntervalAndItsText) {
    form().TrackBar3->setFocus();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(form().TrackBar3, Qt::Key_Right);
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
    bench.timers.advanceMs(1999);
    EXPECT_EQ(form().PatternIndex, 0);
    bench.timers.advanceMs(1);
    EXPECT_EQ(form().PatternIndex, 1);

    bench.timers.advanceMs(1500);
    // The end of a drag that moved nothing notifies with the same period.
    QTest::mouseClick(form().TrackBar3, Qt::LeftButton, {}, form().TrackBar3->thumbRect().center());
    EXPECT_EQ(form().Timer1->interval(), 2000);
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
    bench.dialogs.whileWaiting = [this] { bench.timers.advanceMs(2000); };
    bench.dialogs.answers = {false};
    QTest::mouseClick(form().SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form().Label3->caption(), "Pattern: 2");
    EXPECT_EQ(trace(), speed(0x50, 1) + " " + speed(0x70, 98) + " " + speed(0x50, 2) + " " +
                           speed(0x70, 97));
}

TEST_F(Playback, TicksGoOnWhileEveryKindOfBoxWaits) {
    struct Case {
        const char* name;
        std::function<void(TForm1&)> open;
    };
    const Case cases[] = {
        {"message box",
         [](TForm1& f) {
             input::type(*f.Edit2, "abc");
             QTest::mouseClick(f.Button1, Qt::LeftButton);
         }},
        {"file dialog", [](TForm1& f) { QTest::mouseClick(f.SpeedButton7, Qt::LeftButton); }},
        {"close question", [](TForm1& f) { f.close(); }},
    };
    toggleEnable();
    bench.dialogs.whileWaiting = [this] { bench.timers.advanceMs(1000); };
    int played = 0;
    for (const Case& c : cases) {
        c.open(form());
        ++played;
        EXPECT_EQ(form().PatternIndex, played) << c.name;
    }
}

TEST_F(Playback, ATickDueDuringATransferRunsOnlyAfterIt) {
    // Row 1 as the unit holds it, which the read brings into the table the tick plays.
    bench.unit.eeprom[1] = 1;
    bench.unit.eeprom[64 + 1] = 98;
    toggleEnable();
    bench.dialogs.answers = {true};
    // The system's timers fire from the event loop: a transfer that let events through would run
    // the tick that fell due meanwhile inside itself.
    QTimer eventLoop;
    QObject::connect(&eventLoop, &QTimer::timeout, [this] { bench.timers.runDue(); });
    eventLoop.start(0);
    std::vector<bool> transferShownAtTicks;
    QObject::connect(form().Timer1, &platform::TTimer::timer,
                     [&] { transferShownAtTicks.push_back(form().Gauge1->isVisible()); });
    bench.trace.clear();
    form().SpeedButton2Click();  // 2.56 s on the virtual clock
    EXPECT_TRUE(transferShownAtTicks.empty());
    EXPECT_EQ(form().PatternIndex, 0);
    const std::string transfer = trace();

    QCoreApplication::processEvents();
    EXPECT_EQ(transferShownAtTicks, std::vector<bool>{false});
    EXPECT_EQ(form().PatternIndex, 1);
    EXPECT_EQ(trace(), transfer + " " + speed(0x50, 1) + " " + speed(0x70, 98));
}

TEST_F(Playback, ARefusedTimerLeavesTheGridAndTheKeypadAlone) {
    bench.timers.refuseNext = true;
    toggleEnable();
    EXPECT_EQ(bench.dialogs.texts(), std::vector<QString>{"Not enough timers available."});
    EXPECT_TRUE(form().StringGrid1->isEnabled());
    EXPECT_EQ(form().SpeedButton9->text(), "Lock");
    EXPECT_EQ(trace(), "");
}

}  // namespace
