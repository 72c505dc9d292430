/*
 * Serves four simulated units from threads, runs one command-line process against each through the
 * shell, and rebuilds the timings afterwards from the trace logs those processes leave in a
 * temporary folder. readRun cuts a log into frames, and the spans between the first frame, the
 * first write frame, the first read frame and the log's end become one sample per process. addRow
 * then reduces the samples to a table row. The order matters: the writers are joined before the
 * units stop, the logs are read after that, and the folder goes last.
 */
#include "bench/SeveralUnitsBench.h"

#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/Uart16550Registers.h"
#include "device/UnitProtocol.h"
#include "sim/PtyUnit.h"
#include "tests/support/ExchangeLogLines.h"

namespace bench {

namespace {

constexpr std::size_t Units = 4;
// Byte a of a unit's image is its mask XOR a, so unit 1 holds 0xA9 at address 3. As the masks
// differ, no two units share a value at the same address.
constexpr std::array<std::uint8_t, Units> Masks{0x55, 0xAA, 0x33, 0xCC};
constexpr int UnitPriority = 20;  // above the program's exchanges: hardware of its own
constexpr double ProbeNominalMs = 20;
constexpr double WriteFrameNominalMs = 30;
constexpr double ReadFrameNominalMs = 20;
constexpr double SettleNominalMs = 100;
// The fewest frames a complete run logs: one probe, then a write and a read for each byte, 257 for
// 128 bytes. Frames beyond this count as asked again.
constexpr std::size_t Frames = 1 + 2 * device::EepromSize;

// Wraps text for the shell without escaping anything, so the text itself must not contain a single
// quote.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

struct Frame {
    double startSeconds;
    std::uint8_t command;
};

// One process's run as its log has it: each frame starts at its command byte and lasts until the
// next frame's.
struct Run {
    double firstSeconds = 0;  // the log's first access: the line's set-up after the claim
    double lastSeconds = 0;
    double startPausesMs = 0;  // before the probe
    std::vector<Frame> frames;

    // `from` must index an existing frame, while `to` may equal the frame count, in which case the
    // span ends at the last log entry. With frames at 1.000 and 1.020 s and a last entry at 1.050
    // s, spanMs(0, 1) is 20 and spanMs(1, 2) is 30.
    double spanMs(std::size_t from, std::size_t to) const {
        const double end = to < frames.size() ? frames[to].startSeconds : lastSeconds;
        return (end - frames[from].startSeconds) * 1000.0;
    }
    std::optional<std::size_t> first(std::uint8_t command) const {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].command == command) {
                return i;
            }
        }
        return std::nullopt;
    }
    // The longest frame of `command`, but for one that another kind follows: the last write
    // frame holds the settle pause.
    double slowestMs(std::uint8_t command) const {
        double slowest = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const bool beforeOther = i + 1 < frames.size() && frames[i + 1].command != command;
            if (frames[i].command == command && !beforeOther) {
                slowest = std::max(slowest, spanMs(i, i + 1));
            }
        }
        return slowest;
    }
};

// COM2's data register's writes outside the divisor latch, three to a frame; pauses are logged
// as they end, "p5".
Run readRun(const std::string& path) {
    Run run;
    const std::vector<LoggedEvent> entries = ReadExchangeLog(path);
    // A run without frames falls short of the caller's minimum and is counted there as a failure.
    if (entries.empty()) {
        return run;
    }
    run.firstSeconds = entries.front().seconds;
    run.lastSeconds = entries.back().seconds;
    bool latch = false;
    std::size_t written = 0;
    for (const LoggedEvent& entry : entries) {
        if (entry.event.starts_with("w2FB:")) {
            // While this bit of the line control register is set, writes to 2F8 load the baud
            // divisor, so they must not be counted as frame bytes.
            latch = (std::stoul(entry.event.substr(5), nullptr, 16) & device::uart::LcrDlab) != 0;
        } else if (entry.event.starts_with("w2F8:") && !latch) {
            // The counter advances on each data byte, and bytes 0, 3, 6 and so on open a frame.
            // This relies on frames being logged whole, since one missing byte would shift all
            // later frame starts.
            if (written++ % device::FrameLength == 0) {
                run.frames.push_back(
                    {entry.seconds, std::uint8_t(std::stoul(entry.event.substr(5), nullptr, 16))});
            }
        } else if (entry.event.size() > 1 && entry.event[0] == 'p' &&
                   std::isdigit(static_cast<unsigned char>(entry.event[1])) && run.frames.empty()) {
            run.startPausesMs += std::atof(entry.event.c_str() + 1);
        }
    }
    return run;
}

void addRow(Table& table, const std::string& operation, const std::string& backend,
            double nominalMs, const std::vector<double>& ms) {
    // minmax_element on an empty range returns its end, which must not be dereferenced, so a
    // measurement without samples gets no row.
    if (ms.empty()) {
        return;
    }
    const auto [fastest, slowest] = std::minmax_element(ms.begin(), ms.end());
    table.add({operation, backend, static_cast<int>(ms.size()), nominalMs, median(ms), "ms",
               *fastest, *slowest});
}

}  // namespace

int timeSeveralUnits(Table& table, const std::string& backend) {
    char folder[] = "/tmp/zentrova-bench-units-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the name is a writable array.
    if (mkdtemp(folder) == nullptr) {
        std::printf("4 units at once: no folder\n");
        return 1;
    }
    std::vector<std::unique_ptr<sim::PtyUnit>> units;
    std::vector<std::thread> serving;
    for (std::size_t u = 0; u < Units; ++u) {
        units.push_back(std::make_unique<sim::PtyUnit>());
        // The thread holds a plain pointer to the unit. Growth of `units` moves only the owning
        // pointers, and the unit outlives the thread because it is joined below.
        serving.emplace_back([unit = units.back().get()] {
            sched_param priority{};
            priority.sched_priority = UnitPriority;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
            unit->run();
        });
    }

    // Each writer thread stores only into its own element, and the elements are read after the
    // joins, so no lock is needed.
    std::array<int, Units> statuses{};
    std::vector<std::thread> writers;
    for (std::size_t u = 0; u < Units; ++u) {
        const std::string file = std::string(folder) + "/unit" + std::to_string(u);
        std::ofstream image(file + ".bin", std::ios::binary);
        for (std::size_t a = 0; a < device::EepromSize; ++a) {
            image.put(static_cast<char>(Masks[u] ^ a));
        }
        // Closing flushes the image to disk before the process that reads it is started.
        image.close();
        const std::string command =
            "ZENTROVA_TRACE=" + quoted(file + ".log") + " " + quoted(ZENTROVA_CLI) + " --device " +
            quoted(units[u]->devicePath()) + " -q write " + quoted(file + ".bin") +
            " >/dev/null 2>" + quoted(file + ".err");
        // std::system blocks until its command ends, so running the processes side by side takes a
        // thread for each. `command` is captured by copy because it dies with this loop pass.
        writers.emplace_back(
            [&statuses, u, command] { statuses[u] = std::system(command.c_str()); });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Units are stopped only once the processes have ended, as those need replies up to their last
    // verify read.
    for (std::size_t u = 0; u < Units; ++u) {
        units[u]->stop();
        serving[u].join();
    }

    int failures = 0;
    std::vector<double> start, probe, write, verify, whole, slowestWrite, slowestRead;
    double startNominalMs = 0;
    std::size_t askedAgain = 0;
    for (std::size_t u = 0; u < Units; ++u) {
        const std::string file = std::string(folder) + "/unit" + std::to_string(u);
        const Run run = readRun(file + ".log");
        const std::optional<std::size_t> firstWrite = run.first(device::CmdWriteByte);
        const std::optional<std::size_t> firstRead = run.first(device::CmdReadByte);
        // A failed process adds to none of the sample vectors, so the rows then show fewer than
        // four runs.
        if (statuses[u] != 0 || run.frames.size() < Frames || !firstWrite || !firstRead) {
            std::ifstream err(file + ".err");
            std::printf("4 units at once: unit %zu failed (exit %d, %zu frames logged): %s\n", u,
                        WIFEXITED(statuses[u]) ? WEXITSTATUS(statuses[u]) : -1, run.frames.size(),
                        std::string(std::istreambuf_iterator<char>(err), {}).c_str());
            ++failures;
            continue;
        }
        askedAgain += run.frames.size() - Frames;
        // Each successful process overwrites this, so the last one supplies the nominal. It stays
        // 0 when no pause was logged before the probe, and the line start row is then left out.
        startNominalMs = run.startPausesMs;
        start.push_back((run.frames.front().startSeconds - run.firstSeconds) * 1000.0);
        probe.push_back(run.spanMs(0, *firstWrite));
        write.push_back(run.spanMs(*firstWrite, *firstRead));
        verify.push_back(run.spanMs(*firstRead, run.frames.size()));
        whole.push_back(run.spanMs(*firstWrite, run.frames.size()));
        slowestWrite.push_back(run.slowestMs(device::CmdWriteByte));
        slowestRead.push_back(run.slowestMs(device::CmdReadByte));
    }
    std::filesystem::remove_all(folder);

    if (startNominalMs > 0) {
        addRow(table, "4 at once: line start", backend, startNominalMs, start);
    }
    addRow(table, "4 at once: probe", backend, ProbeNominalMs, probe);
    // With 128 bytes the nominal is 128 * 30 + 100 = 3940 ms. The verify row's is 128 * 20 = 2560
    // ms, and the combined row's is their sum, 6500 ms.
    addRow(table, "4 at once: 128 writes, settle", backend,
           device::EepromSize * WriteFrameNominalMs + SettleNominalMs, write);
    addRow(table, "4 at once: 128 verify reads", backend, device::EepromSize * ReadFrameNominalMs,
           verify);
    addRow(table, "4 at once: write+verify", backend,
           device::EepromSize * (WriteFrameNominalMs + ReadFrameNominalMs) + SettleNominalMs,
           whole);
    // Both slowest vectors are filled together, so this check covers slowestRead too.
    if (!slowestWrite.empty()) {
        std::printf(
            "4 units at once: slowest single frame %.3f ms of write (nominal %.0f), %.3f ms of "
            "verify read (nominal %.0f); frames asked again: %zu\n",
            *std::max_element(slowestWrite.begin(), slowestWrite.end()), WriteFrameNominalMs,
            *std::max_element(slowestRead.begin(), slowestRead.end()), ReadFrameNominalMs,
            askedAgain);
    }
    return failures;
}

}  // namespace bench
