// Real-clock figures of the program: how close each exchange comes to the sum of its nominal
// pauses, over the simulated unit and over a pseudo-terminal to the unit model, how far single
// pauses overshoot, and what the window costs.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchTable.h"
#include "bench/ExchangeBench.h"
#include "bench/PacingBreakdown.h"
#include "bench/SeveralUnitsBench.h"
#include "bench/SplitFrameBench.h"
#include "bench/WindowBench.h"
#include "bench/WineBench.h"
#include "bench/WineWindowBench.h"
#include "core/Clock.h"
#include "device/ComPorts.h"
#include "link/Uart.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/portio/TSmallPort.h"
#include "sim/LaserUnit.h"
#include "sim/PtyUnit.h"
#include "sim/SimulatedComPort.h"
#include "sim/SimulatedPortBackend.h"
#include "tests/support/MachineStalls.h"

namespace {

constexpr const char* Usage =
    "usage: zentrova-bench [PLAYBACK_SECONDS [LOADED_RUNS]]\n"
    "       zentrova-bench --routes | --breakdown [RUNS] | --wine-window | --several-units\n"
    "\n"
    "  PLAYBACK_SECONDS    the whole table, with this long a playback at 1 s (default 60)\n"
    "  LOADED_RUNS         write+verify runs beside a load, for split frames (default 10)\n"
    "  --routes            only the exchanges over each route\n"
    "  --breakdown [RUNS]  where the pseudo-terminal route's transfers lose time (default 5)\n"
    "  --wine-window       only zentrova.exe's window under Wine\n"
    "  --several-units     only four zentrova-cli writing four units at once\n"
    "  -h, --help          this text\n";

enum class Run { Everything, Routes, Breakdown, WineWindow, SeveralUnits, Help };

// The defaults are also written out in the usage text; change both together.
struct Options {
    Run run = Run::Everything;
    int playbackSeconds = 60;
    int loadedRuns = 10;
    int breakdownRuns = 5;
};

// Nine digits stay below 1,000,000,000, which fits an int, so std::stoi cannot throw on a text
// accepted here. Signs, blanks and the empty text are refused.
bool isCount(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes what the usage names and nothing else: a mistyped option would start minutes of runs.
std::optional<Options> parseOptions(const std::vector<std::string>& args) {
    Options options;
    // Help wins wherever it stands, even beside arguments that would be refused without it.
    if (std::any_of(args.begin(), args.end(),
                    [](const std::string& arg) { return arg == "--help" || arg == "-h"; })) {
        options.run = Run::Help;
        return options;
    }
    // Where the numbers go, in the order they are given: "90 3" sets playbackSeconds to 90 and
    // loadedRuns to 3. The length of this list is also the limit on how many may follow.
    std::vector<int*> counts{&options.playbackSeconds, &options.loadedRuns};
    auto arg = args.begin();
    if (arg != args.end() && arg->starts_with('-')) {
        const std::map<std::string, Run> modes{{"--routes", Run::Routes},
                                               {"--breakdown", Run::Breakdown},
                                               {"--wine-window", Run::WineWindow},
                                               {"--several-units", Run::SeveralUnits}};
        // Steps past the option, so that what remains from `arg` on should be counts.
        const auto mode = modes.find(*arg++);
        if (mode == modes.end()) {
            return std::nullopt;
        }
        options.run = mode->second;
        // A mode takes no numbers, so "--routes 5" is refused below; the breakdown gets its one
        // target back.
        counts.clear();
        if (options.run == Run::Breakdown) {
            counts.push_back(&options.breakdownRuns);
        }
    }
    // Has to come before the loop, which moves through `counts` without testing for its end.
    if (static_cast<std::size_t>(args.end() - arg) > counts.size()) {
        return std::nullopt;
    }
    for (auto count = counts.begin(); arg != args.end(); ++arg, ++count) {
        // "0" is accepted and raised to 1, so at least one run or second is always asked for.
        if (!isCount(*arg)) {
            return std::nullopt;
        }
        **count = std::max(1, std::stoi(*arg));
    }
    return options;
}

// Times the exchanges against a unit inside this process. The clock and the unit come before the
// port that refers to them, and the port before the backend that holds its pointer. The OS gets no
// device, and none is claimed.
int simulated(bench::Table& table) {
    core::SteadyClock clock;
    sim::LaserUnit unit;
    sim::SimulatedComPort com2(clock, &unit);
    platform::TSmallPort smallPort(std::make_unique<sim::SimulatedPortBackend>(
        std::map<std::uint16_t, sim::SimulatedComPort*>{{device::Com2Base, &com2}}));
    smallPort.Open();
    platform::LinuxOs os(platform::ComDeviceAssignment{});
    devlink::InitUart(smallPort, device::Com2Base);
    return bench::timeExchanges(table, "simulated", {smallPort, os, device::Com2Base}, 100);
}

// The pauses as the unit saw them between the bytes of each frame: the unit stamps a byte when
// its thread reads it, so a late read shortens the next gap by what it lengthened the last.
void gapsAtTheUnit(bench::Table& table, const sim::LaserUnit& unit, const std::string& backend) {
    std::map<double, std::vector<double>> gapsByPause;
    for (const auto& frame : unit.frames) {
        // The first byte of a frame tells which pause its gaps are measured against. A frame needs
        // at least one byte for this.
        const double pause = frame.bytes.front() == 0x57 ? 10.0 : 5.0;
        for (const std::int64_t gap : frame.gapsNs) {
            gapsByPause[pause].push_back(double(gap) / 1e6);
        }
    }
    for (auto& [pause, gaps] : gapsByPause) {
        // Sorting lets the 5% figure be read by index: of 200 gaps it is number 10, of fewer than
        // 20 the shortest. The low end is the telling one, as a late read shows up as a short gap
        // after it. A group is made when its first gap is added, so it is not empty here.
        std::sort(gaps.begin(), gaps.end());
        const int count = static_cast<int>(gaps.size());
        const std::string name = "unit gap, " + std::to_string(int(pause)) + " ms pause";
        table.add({name + ", median", backend, count, pause, bench::median(gaps)});
        table.add({name + ", 5%", backend, count, pause, gaps[gaps.size() / 20]});
    }
}

// Times the exchanges over a pseudo-terminal, with the unit model served by its own thread.
int pseudoTerminal(bench::Table& table, const std::string& backend) {
    sim::PtyUnit unit;
    std::thread serving([&] { unit.run(); });
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", unit.devicePath()}});
    platform::TSmallPort smallPort(std::make_unique<platform::SerialDriverBackend>(os));
    smallPort.Open();
    // Stands if the claim is refused, so that a route that could not be timed counts as failed.
    int failures = 1;
    if (os.claimComDevice("COM2:") != platform::InvalidHandle) {
        devlink::InitUart(smallPort, device::Com2Base);
        failures = bench::timeExchanges(table, backend, {smallPort, os, device::Com2Base}, 50);
    }
    // The thread has to be stopped and joined on each path, refused claim included: destroying a
    // joinable std::thread ends the program. Joining first also means the unit's frames are no
    // longer being added to when the snapshot is taken.
    unit.stop();
    serving.join();
    gapsAtTheUnit(table, unit.snapshot(), backend);
    return failures;
}

}  // namespace

// Exit status 2 means arguments that were not understood, 1 that something failed, 0 that nothing
// did. The breakdown and the several-units run return before QApplication is made, as they show no
// window.
int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions({argv + 1, argv + argc});
    if (!options) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (options->run == Run::Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (options->run == Run::Breakdown) {
        return bench::printPacingBreakdown(options->breakdownRuns) == 0 ? 0 : 1;
    }
    if (options->run == Run::SeveralUnits) {
        bench::Table table;
        const int failures = bench::timeSeveralUnits(table, "pty x4");
        table.print();
        std::printf("worst ratio, 4 units at once: %.4f (target 1.02); failed processes: %d\n",
                    table.worstRatio("pty x4"), failures);
        return failures == 0 ? 0 : 1;
    }
    // Has to be set before QApplication is constructed, which picks its platform plugin then. A
    // value the caller has set is kept; an empty one counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (options->run == Run::WineWindow) {
        bench::Table table;
        const int failures = bench::timeWindowUnderWine(table, "wine");
        table.print();
        std::printf("failed window runs under Wine: %d\n", failures);
        return failures == 0 ? 0 : 1;
    }
    const bool routesOnly = options->run == Run::Routes;
    const int playbackSeconds = options->playbackSeconds;
    const int loadedRuns = options->loadedRuns;

    bench::Table table;
    // Lives across the runs below, because it is asked once, after the last of them.
    MachineStalls stalls;
    if (!routesOnly) {
        bench::timeWindow(table, playbackSeconds);
    }
    const int simulatedFailures = simulated(table);
    // The backend names passed here and below are the keys worstRatio() looks up when the summary
    // is printed, so a name has to change in both places.
    const int ptyFailures = pseudoTerminal(table, "pty");
    const int wineFailures = bench::timeUnderWine(table, "wine");
    const int wineWindowFailures = bench::timeWindowUnderWine(table, "wine");
    // Stay 0 when --routes skips their runs, so they add nothing to the sum that decides the exit
    // status.
    int loadedFailures = 0;
    int severalFailures = 0;
    if (!routesOnly) {
        severalFailures = bench::timeSeveralUnits(table, "pty x4");
        platform::LinuxOs os(platform::ComDeviceAssignment{});
        bench::timePauses(table, os);
        loadedFailures = bench::timeSplitFrames(table, loadedRuns);
    }

    table.print();
    std::printf(
        "worst exchange ratio, slowest of its runs: simulated %.4f (target 1.01), pty %.4f "
        "(target 1.02), wine %.4f (target 1.05)\n",
        table.worstRatio("simulated"), table.worstRatio("pty"), table.worstRatio("wine"));
    std::printf("worst ratio, 4 units at once: %.4f (target 1.02); failed processes: %d\n",
                table.worstRatio("pty x4"), severalFailures);
    // A stopped CPU holds whatever was queued on it, the terminal's kernel worker too.
    std::printf("a CPU of the machine stopped over 5 ms: %s\n",
                MachineStalls::count(stalls.take(5'000'000)).c_str());
    std::printf("failed exchanges: %d simulated, %d pty, %d loaded, %d wine, %d wine window runs\n",
                simulatedFailures, ptyFailures, loadedFailures, wineFailures, wineWindowFailures);
    // Ratios over their target are printed but do not change the exit status; failures do.
    return (simulatedFailures + ptyFailures + loadedFailures + wineFailures + wineWindowFailures +
            severalFailures) == 0
               ? 0
               : 1;
}
