// Real-clock figures of the program: how close each exchange comes to the sum of its nominal
// pauses, over the simulated unit and over a pseudo-terminal to the unit model, how far single
// pauses overshoot, and what the window costs.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "bench/BenchTable.h"
#include "bench/ExchangeBench.h"
#include "bench/SplitFrameBench.h"
#include "bench/WindowBench.h"
#include "link/Uart.h"
#include "platform/os/Clock.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/portio/SimulatedPortBackend.h"
#include "platform/portio/TSmallPort.h"
#include "sim/LaserUnit.h"
#include "sim/PtyUnit.h"
#include "sim/SimulatedComPort.h"

namespace {

int simulated(bench::Table& table) {
    platform::SteadyClock clock;
    sim::LaserUnit unit;
    sim::SimulatedComPort com2(clock, &unit);
    platform::TSmallPort smallPort(std::make_unique<platform::SimulatedPortBackend>(
        std::map<std::uint16_t, sim::SimulatedComPort*>{{devlink::Com2Base, &com2}}));
    smallPort.Open();
    platform::LinuxOs os(platform::ComDeviceAssignment{});
    devlink::InitUart(smallPort, devlink::Com2Base);
    return bench::timeExchanges(table, "simulated", {smallPort, os, devlink::Com2Base}, 100);
}

int pseudoTerminal(bench::Table& table) {
    sim::PtyUnit unit;
    std::thread serving([&] { unit.run(); });
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", unit.devicePath()}});
    platform::TSmallPort smallPort(std::make_unique<platform::SerialDriverBackend>(os));
    smallPort.Open();
    int failures = 1;
    if (os.claimComDevice("COM2:") != platform::InvalidHandle) {
        devlink::InitUart(smallPort, devlink::Com2Base);
        failures = bench::timeExchanges(table, "pty", {smallPort, os, devlink::Com2Base}, 50);
    }
    unit.stop();
    serving.join();
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const int playbackSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int loadedRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;

    bench::Table table;
    bench::timeWindow(table, playbackSeconds);
    const int simulatedFailures = simulated(table);
    const int ptyFailures = pseudoTerminal(table);
    platform::LinuxOs os(platform::ComDeviceAssignment{});
    bench::timePauses(table, os);
    const int loadedFailures = bench::timeSplitFrames(table, loadedRuns);

    table.print();
    std::printf(
        "worst exchange ratio %.4f (target 1.02); failed exchanges: %d simulated, %d pty, %d "
        "loaded\n",
        table.worstRatio(), simulatedFailures, ptyFailures, loadedFailures);
    return simulatedFailures + ptyFailures + loadedFailures == 0 ? 0 : 1;
}
