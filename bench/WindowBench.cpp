// Real-clock figures of the window against the simulated unit: how long a slider notification
// takes to put its frame through the port layer, and how much CPU a minute of playback costs.
#include <sys/resource.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/DemoHardware.h"
#include "app/Unit1.h"
#include "platform/os/LinuxOs.h"
#include "platform/widgets/QtTimerScheduler.h"
#include "platform/widgets/ScriptedDialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const int playbackSeconds = argc > 1 ? std::atoi(argv[1]) : 60;

    app::DemoHardware hardware;
    platform::LinuxOs os(hardware.comDevices());
    platform::ScriptedDialogs dialogs;
    platform::QtTimerScheduler timers;
    TForm1 form({os, hardware.portBackend(), dialogs, timers});
    form.show();
    if (!QTest::qWaitForWindowExposed(&form, 5000)) {
        std::fprintf(stderr, "the window did not come up\n");
        return 1;
    }
    QApplication::processEvents();

    // A key press on the slider is one notification; the handler returns after the frame's
    // closing pause, so the figure covers the whole 15 ms of nominal pauses.
    std::vector<double> ratios;
    for (int i = 0; i < 50; ++i) {
        QKeyEvent press(QEvent::KeyPress, i % 2 == 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        const auto start = Clock::now();
        QApplication::sendEvent(form.TrackBar1, &press);
        ratios.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                         15.0);
    }
    std::printf("%-34s %8s %10s\n", "measure", "runs", "median");
    std::printf("%-34s %8d %10.4f\n", "slider notification / 15 ms", 50, median(ratios));

    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = Clock::now();
    QTimer::singleShot(playbackSeconds * 1000, &application, &QApplication::quit);
    application.exec();
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    std::printf("%-34s %8d %9.3fs  (%.2f%% of %.0f s; pattern %d)\n", "CPU during playback at 1 s",
                playbackSeconds, cpu, 100.0 * cpu / wall, wall, form.PatternIndex);
    return 0;
}
