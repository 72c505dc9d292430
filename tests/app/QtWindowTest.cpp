#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/widgets/qt/QtPeer.h"
#include "tests/support/FormBench.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/Traces.h"

// What only a window on an event loop can get wrong: events that run inside a handler, and
// activations that come from the window system.
namespace {

class QtWindow : public StartedWindow {};

TEST_F(QtWindow, ATickDueDuringATransferRunsOnlyAfterIt) {
    // Row 1 as the unit holds it, which the read brings into the table the tick plays.
    bench.unit.eeprom[1] = 1;
    bench.unit.eeprom[64 + 1] = 98;
    bench.op->click(*form().CheckBox1);
    bench.dialogs.answers = {true};
    // The system's timers fire from the event loop: a transfer that let events through would run
    // the tick that fell due meanwhile inside itself.
    QTimer eventLoop;
    QObject::connect(&eventLoop, &QTimer::timeout, [this] { bench.timers.runDue(); });
    eventLoop.start(0);
    std::vector<bool> transferShownAtTicks;
    const std::function<void()> handler = form().Timer1->OnTimer;
    form().Timer1->OnTimer = [&] {
        handler();
        transferShownAtTicks.push_back(form().Gauge1->isVisible());
    };
    bench.trace.clear();
    form().SpeedButton2Click();  // 2.56 s on the virtual clock
    EXPECT_TRUE(transferShownAtTicks.empty());
    EXPECT_EQ(form().PatternIndex, 0);
    const std::string transfer = trace();

    QCoreApplication::processEvents();
    EXPECT_EQ(transferShownAtTicks, std::vector<bool>{false});
    EXPECT_EQ(form().PatternIndex, 1);
    EXPECT_EQ(trace(), transfer + " " + frameTrace(0x50, 1, 0) + " " + frameTrace(0x70, 98, 0));
}

TEST_F(QtWindow, NoEventRunsBetweenYesAndTheEnd) {
    bool ran = false;
    bool ranDuringTransfer = false;
    // Queued while the question waits, as a click or a timer tick would be.
    bench.dialogs.whileWaiting = [&] {
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; }, Qt::QueuedConnection);
    };
    const auto watch = bench.os.onSleep;
    bench.os.onSleep = [&](unsigned ms) {
        watch(ms);
        ranDuringTransfer = ranDuringTransfer || ran;
    };
    bench.dialogs.answers = {true};
    form().SpeedButton8Click();
    EXPECT_FALSE(ranDuringTransfer);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(QtWindowStartup, RunsOnlyOnTheFirstActivation) {
    FormBench bench;
    bench.start();
    bench.trace.clear();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 1000));
    QWidget* window = platform::qt::widgetOf(*bench.form->TrackBar1)->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 1000));
    EXPECT_EQ(bench.os.claims.size(), 1u);
    EXPECT_EQ(bench.trace.str(), "");
}

}  // namespace
