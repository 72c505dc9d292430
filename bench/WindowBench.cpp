#include "bench/WindowBench.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "app/Pictures.h"
#include "app/Unit1.h"
#include "demo/DemoHardware.h"
#include "platform/os/LinuxOs.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/headless/ScriptedDialogs.h"
#include "platform/widgets/qt/QtPeer.h"
#include "platform/widgets/qt/QtTimerScheduler.h"
#include "platform/widgets/qt/QtToolkit.h"

namespace bench {

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Stamps every tick as the timers deliver it, before the tick's handler sends frames.
class StampedTimers final : public platform::TimerScheduler {
public:
    explicit StampedTimers(platform::TimerScheduler& timers) : timers_(timers) { clock_.start(); }

    int start(int intervalMs, std::function<void()> tick) override {
        return timers_.start(intervalMs, [this, tick = std::move(tick)] {
            stamp();
            tick();
        });
    }
    void stop(int id) override { timers_.stop(id); }

    void stamp() { ms.push_back(double(clock_.nsecsElapsed()) / 1e6); }

    std::vector<double> ms;

private:
    platform::TimerScheduler& timers_;
    QElapsedTimer clock_;
};

// The median of how far each of `ticks` ticks lands from its due time, a whole number of periods
// after the period change that starts the countdown. A coarse timer pulls each tick up to 5 % of
// the period towards a round time of the clock and keeps it there, so the gaps between ticks
// alone would hardly show it.
double playbackPeriodErrorMs(TForm1& form, StampedTimers& stamps, int seconds, int ticks) {
    // The change comes at an odd moment, as an operator's click would: straight after one of the
    // event loop's coarse timers it would fall on their grid and hide a coarse timer's shift.
    std::this_thread::sleep_for(std::chrono::milliseconds(137));
    stamps.ms.clear();
    QEventLoop loop;
    const std::function<void()> handler = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&] {
        handler();
        if (int(stamps.ms.size()) > ticks) {
            loop.quit();
        }
    };
    stamps.stamp();
    form.TrackBar3->setPosition(seconds);
    loop.exec();
    form.Timer1->OnTimer = handler;

    std::vector<double> errors;
    for (std::size_t i = 1; i < stamps.ms.size(); ++i) {
        errors.push_back(std::abs(stamps.ms[i] - stamps.ms[0] - double(i) * seconds * 1000.0));
    }
    return median(errors);
}

}  // namespace

void timeWindow(Table& table, int playbackSeconds) {
    QElapsedTimer startUp;
    startUp.start();
    demo::DemoHardware hardware;
    platform::LinuxOs os(hardware.comDevices());
    platform::ScriptedDialogs dialogs;
    platform::QtTimerScheduler eventLoopTimers;
    StampedTimers timers(eventLoopTimers);
    platform::qt::QtToolkit toolkit(timers);
    TForm1 form({os, hardware.portBackend(), dialogs, timers, toolkit, app::DrawFormPictures()});
    form.show();
    while (form.Shape1->brushColor() != platform::clGreen && startUp.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    table.add(
        {"start-up to probed window", "simulated", 1, 0, double(startUp.nsecsElapsed()) / 1e6});
    table.add({"resident memory after it", "", 1, 0, residentMiB(), "MiB"});

    // A key press on the slider is one notification; its handler returns after the frame's
    // closing pause, so the figure covers all of the 15 ms of nominal pauses.
    table.time(
        "slider notification", "simulated", 15.0, SpreadRuns,
        [&, i = 0]() mutable {
            QKeyEvent press(QEvent::KeyPress, i++ % 2 == 0 ? Qt::Key_Down : Qt::Key_Up,
                            Qt::NoModifier);
            QApplication::sendEvent(platform::qt::widgetOf(*form.TrackBar1), &press);
        },
        50);

    QTest::mouseClick(platform::qt::widgetOf(*form.CheckBox1), Qt::LeftButton);
    const double cpuBefore = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(playbackSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    table.add({"CPU in " + std::to_string(playbackSeconds) + " s of playback at 1 s", "simulated",
               form.PatternIndex, 0, cpuSeconds() - cpuBefore, "s"});

    // The period slider stands at 1 s: the 5 s run comes first, so that each starts on a change.
    constexpr int ticks = 10;
    const double atFive = playbackPeriodErrorMs(form, timers, 5, ticks);
    const double atOne = playbackPeriodErrorMs(form, timers, 1, ticks);
    table.add({"playback period error at 1 s", "simulated", ticks, 0, atOne});
    table.add({"playback period error at 5 s", "simulated", ticks, 0, atFive});
}

}  // namespace bench
