// Real-clock timing of the link against the simulated unit: how close each exchange comes to
// the sum of its nominal pauses, and how far single pauses overshoot.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "link/Exchanges.h"
#include "link/Uart.h"
#include "patterns/EepromTransfer.h"
#include "platform/os/Clock.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SimulatedPortBackend.h"
#include "platform/portio/TSmallPort.h"
#include "sim/LaserUnit.h"
#include "sim/SimulatedComPort.h"

namespace {

using Clock = std::chrono::steady_clock;

double elapsedMs(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(q * double(values.size() - 1))];
}

// Divides each run's time by the nominal time and prints the median and the 99th percentile of the
// ratios. Only the median is held against the target: a probe of 20.3 ms is 1.015 and ok, one of
// 20.5 ms is 1.025 and OVER.
void reportRatio(const char* name, double nominalMs, int runs, const std::function<void()>& run) {
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        ratios.push_back(elapsedMs(start) / nominalMs);
    }
    std::printf("%-22s %5d %10.1f %10.4f %10.4f %8s\n", name, runs, nominalMs,
                quantile(ratios, 0.5), quantile(ratios, 0.99),
                quantile(ratios, 0.5) <= 1.02 ? "ok" : "OVER");
}

void reportPause(platform::Os& os, unsigned ms, int runs) {
    std::vector<double> overshoot;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        os.Sleep(ms);
        // Milliseconds beyond the request, turned into microseconds: 10.07 ms for a 10 ms pause
        // gives about 70.
        overshoot.push_back((elapsedMs(start) - ms) * 1000.0);
    }
    std::printf("pause %2u ms overshoot   %5d  median %7.1f us  p99 %7.1f us\n", ms, runs,
                quantile(overshoot, 0.5), quantile(overshoot, 0.99));
}

}  // namespace

// The exit code depends on answered probes and verified writes alone; a ratio marked OVER does not
// change it.
int main() {
    platform::SteadyClock clock;
    sim::LaserUnit unit;
    // The port is handed plain pointers to com2, and com2 one to the unit, so both are declared
    // before the port and outlive it.
    sim::SimulatedComPort com2(clock, &unit);
    platform::TSmallPort smallPort(std::make_unique<platform::SimulatedPortBackend>(
        std::map<std::uint16_t, sim::SimulatedComPort*>{{devlink::Com2Base, &com2}}));
    smallPort.Open();
    platform::LinuxOs os(platform::ComDeviceAssignment{});
    const devlink::Wire wire{smallPort, os, devlink::Com2Base};
    // The port has to be open, and the UART programmed, before the first exchange is timed.
    devlink::InitUart(smallPort, devlink::Com2Base);

    std::printf("%-22s %5s %10s %10s %10s %8s\n", "operation", "runs", "nominal ms", "median",
                "p99", "target");
    int failedProbes = 0;
    reportRatio("probe", 20.0, 100, [&] {
        failedProbes += devlink::ProbeExchange(wire) == devlink::ProbeAnswer ? 0 : 1;
    });
    int speed = 0;
    // The speed runs from 0 to 99 and starts again, so successive frames differ.
    reportRatio("M1 speed frame", 15.0, 100, [&] { devlink::SendM1Speed(wire, speed++ % 100); });
    patterns::PatternImage image{};
    reportRatio("EEPROM read", 128 * 20.0, 3, [&] { patterns::ReadEeprom(wire, image, nullptr); });
    int unverified = 0;
    reportRatio("EEPROM write+verify", 128 * 30.0 + 100 + 128 * 20.0, 3, [&] {
        unverified += patterns::WriteEeprom(wire, image, nullptr, nullptr).verified() ? 0 : 1;
    });
    reportPause(os, 5, 200);
    reportPause(os, 10, 200);
    if (failedProbes != 0 || unverified != 0) {
        std::printf("%d probes not answered, %d writes not verified\n", failedProbes, unverified);
        return 1;
    }
    return 0;
}
