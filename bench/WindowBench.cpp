#include "bench/WindowBench.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "app/DemoHardware.h"
#include "app/Unit1.h"
#include "platform/os/LinuxOs.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/QtTimerScheduler.h"
#include "platform/widgets/ScriptedDialogs.h"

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

}  // namespace

void timeWindow(Table& table, int playbackSeconds) {
    QElapsedTimer startUp;
    startUp.start();
    app::DemoHardware hardware;
    platform::LinuxOs os(hardware.comDevices());
    platform::ScriptedDialogs dialogs;
    platform::QtTimerScheduler timers;
    TForm1 form({os, hardware.portBackend(), dialogs, timers});
    form.show();
    while (form.Shape1->brushColor() != platform::clGreen && startUp.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    table.add(
        {"start-up to probed window", "simulated", 1, 0, double(startUp.nsecsElapsed()) / 1e6});
    table.add({"resident memory after it", "", 1, 0, residentMiB(), "MiB"});

    // A key press on the slider is one notification; its handler returns after the frame's
    // closing pause, so the figure covers all of the 15 ms of nominal pauses.
    table.time("slider notification", "simulated", 15.0, 50, [&, i = 0]() mutable {
        QKeyEvent press(QEvent::KeyPress, i++ % 2 == 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(form.TrackBar1, &press);
    });

    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    const double cpuBefore = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(playbackSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    table.add({"CPU in " + std::to_string(playbackSeconds) + " s of playback at 1 s", "simulated",
               form.PatternIndex, 0, cpuSeconds() - cpuBefore, "s"});
}

}  // namespace bench
