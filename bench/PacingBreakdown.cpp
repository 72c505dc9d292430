/*
 * Shows where transfers over a pseudo-terminal lose time against the sum of their pauses. A
 * Recording collects port accesses from the timed backend and pauses from the OS's sleep hook in
 * one list, while the transfers' progress callbacks mark where frames begin. After each run
 * splitFrames() divides the time of each frame into shares and adds the unit's own timestamps, and
 * summarize() adds the frames up. The runs are sorted by ratio, and the fastest and the slowest
 * are printed. Both transfers are done with the CPUs left alone and again with them kept awake,
 * for comparison.
 */
#include "bench/PacingBreakdown.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/AwakeCpus.h"
#include "bench/BenchTable.h"
#include "core/Clock.h"
#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"
#include "link/Uart.h"
#include "patterns/EepromTransfer.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/portio/TSmallPort.h"
#include "sim/PtyUnit.h"
#include "tests/support/MachineStalls.h"
#include "tests/support/TimedPortBackend.h"

namespace bench {

namespace {

// The reply wait sleeps in steps of this length; no exchange has a pause this short.
constexpr unsigned PollStepMs = 1;

std::int64_t now() {
    return core::SteadyClock().nowNs();
}

double ms(std::int64_t ns) {
    return double(ns) / 1e6;
}

// Times are steady-clock nanoseconds. offset and value have a meaning for reads and writes,
// pauseMs for pauses.
struct Access {
    enum class Kind { Read, Write, Pause, Wait };
    Kind kind;
    std::int64_t startNs;
    std::int64_t endNs;
    unsigned offset = 0;  // the UART register
    std::uint8_t value = 0;
    unsigned pauseMs = 0;
    // The thread's context switches during the access: a call that took long without either
    // spent its time in the kernel, not waiting.
    long slept = 0;
    long preempted = 0;
};

struct Switches {
    long slept;
    long preempted;
};

// Running totals for the calling thread alone, so the difference of two calls belongs to what the
// thread did between them. Voluntary switches, where it gave up the CPU to wait, count as slept;
// involuntary ones as preempted.
Switches switches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

struct Recording final : TimedAccessSink {
    std::vector<Access> accesses;
    // Indices into `accesses`, so the two are cleared together.
    std::vector<std::size_t> frameStarts;

    void add(const Access& access) { accesses.push_back(access); }
    // Serves as the start of a pause, since the sleep hook reports the length asked for and not
    // when it began. With nothing recorded yet the pause starts now and has next to no length.
    std::int64_t lastEndNs() const { return accesses.empty() ? now() : accesses.back().endNs; }
    void clear() {
        accesses.clear();
        frameStarts.clear();
    }

    void starting(TimedAccess::Kind kind) override {
        // The counters are read for writes alone; other accesses keep 0 switches.
        if (kind == TimedAccess::Kind::Write) {
            beforeWrite_ = switches();
        }
    }
    void ended(const TimedAccess& access) override {
        // A port below COM2's base wraps round to a huge offset, which callTimes() leaves out.
        const unsigned offset = unsigned(access.port - device::Com2Base);
        switch (access.kind) {
            case TimedAccess::Kind::Read:
                add({Access::Kind::Read, access.startNs, access.endNs, offset, access.value});
                break;
            case TimedAccess::Kind::Write: {
                const Switches after = switches();
                add({Access::Kind::Write, access.startNs, access.endNs, offset, access.value, 0,
                     after.slept - beforeWrite_.slept, after.preempted - beforeWrite_.preempted});
                break;
            }
            case TimedAccess::Kind::Wait:
                add({Access::Kind::Wait, access.startNs, access.endNs});
                break;
        }
    }

private:
    Switches beforeWrite_{};
};

// One frame's time, from its first access to the next frame's.
struct Split {
    double totalMs = 0;
    // The pauses asked for, without the polling steps of the reply wait.
    double nominalMs = 0;
    // What the pauses took beyond that. A pause is recorded from the end of the access before it,
    // so the program's own work ahead of the sleep is counted here too.
    double overshootMs = 0;
    double deviceCallsMs = 0;
    double replyWaitMs = 0;
    double betweenMs = 0;  // from the frame's last access to the next frame's first
    // The unit's view of the frame's last byte and its reply; negative where there is none.
    double tookMs = -1;      // from the end of the program's write to the unit's read
    double answeredMs = -1;  // from the unit's read to the reply on the terminal
    double seenMs = -1;      // from the reply on the terminal to the program's ready LSR
    double lostMs() const { return totalMs - nominalMs; }
    // The loss that no other share explains. A frame of 12.0 ms with 10.0 ms of pauses lost 2.0;
    // with 0.5 overshoot, 0.8 device calls, 0.4 reply wait and 0.1 between frames, 0.2 is the
    // rest.
    double restMs() const {
        return lostMs() - overshootMs - deviceCallsMs - replyWaitMs - betweenMs;
    }
};

using Timing = sim::PtyUnit::Timing;

// Goes by list order, so the timings have to be in order of time. A null `byte` matches any value.
// The pointer returned points into `timings` and is valid as long as that is.
const Timing* firstAfter(const std::vector<Timing>& timings, Timing::Kind kind, std::int64_t ns,
                         const std::uint8_t* byte = nullptr) {
    for (const Timing& timing : timings) {
        if (timing.kind == kind && timing.ns >= ns && (byte == nullptr || timing.byte == *byte)) {
            return &timing;
        }
    }
    return nullptr;
}

// Follows the frame's last data byte to the unit and its reply back. It stops at the first step
// that finds no match, and the figures from there on stay at -1.
void addUnitView(Split& split, const Recording& recording, std::size_t begin, std::size_t end,
                 const std::vector<Timing>& timings) {
    std::size_t last = end;
    // Later writes replace earlier ones, which leaves the last; `end` means that the frame wrote
    // no data.
    for (std::size_t i = begin; i < end; ++i) {
        const Access& a = recording.accesses[i];
        if (a.kind == Access::Kind::Write && a.offset == device::uart::RegData) {
            last = i;
        }
    }
    if (last == end) {
        return;
    }
    const Access& sent = recording.accesses[last];
    // Searched from the start of the write, as the unit can have the byte before the call returns.
    // The value is compared too, so that a different byte still under way is not taken for this
    // one.
    const Timing* took = firstAfter(timings, Timing::Kind::Took, sent.startNs, &sent.value);
    if (took == nullptr) {
        return;
    }
    split.tookMs = ms(took->ns - sent.endNs);
    const Timing* delivered = firstAfter(timings, Timing::Kind::Delivered, took->ns);
    // A reply put on after the frame's last access cannot have been seen within the frame.
    if (delivered == nullptr || delivered->ns > recording.accesses[end - 1].endNs) {
        return;
    }
    split.answeredMs = ms(delivered->ns - took->ns);
    for (std::size_t i = last + 1; i < end; ++i) {
        const Access& a = recording.accesses[i];
        // A ready LSR read that ended before the delivery must have been about another byte.
        if (a.kind == Access::Kind::Read && a.offset == device::uart::RegLsr &&
            (a.value & device::uart::LsrDataReady) != 0 && a.endNs >= delivered->ns) {
            split.seenMs = ms(a.endNs - delivered->ns);
            return;
        }
    }
}

std::vector<Split> splitFrames(const Recording& recording, const std::vector<Timing>& timings) {
    std::vector<Split> splits;
    const auto& accesses = recording.accesses;
    for (std::size_t f = 0; f < recording.frameStarts.size(); ++f) {
        const std::size_t begin = recording.frameStarts[f];
        const std::size_t end =
            f + 1 < recording.frameStarts.size() ? recording.frameStarts[f + 1] : accesses.size();
        // A mark with no access after it has no time to split, and reading accesses[begin] could
        // run past the end. With 40 accesses and marks at 0, 40 and 40, the last two are skipped.
        if (begin >= end) {
            continue;
        }
        Split split;
        // The last frame has no successor, so it ends with its own last access.
        split.totalMs = ms((end < accesses.size() ? accesses[end].startNs : accesses.back().endNs) -
                           accesses[begin].startNs);
        for (std::size_t i = begin; i < end; ++i) {
            const Access& a = accesses[i];
            const double took = ms(a.endNs - a.startNs);
            // Each access goes into exactly one share. A polling pause counts in full as reply
            // wait and adds nothing to the nominal time.
            if (a.kind == Access::Kind::Read || a.kind == Access::Kind::Write) {
                split.deviceCallsMs += took;
            } else if (a.kind == Access::Kind::Wait || a.pauseMs == PollStepMs) {
                split.replyWaitMs += took;
            } else {
                // A 5 ms pause that took 5.2 ms adds 5 here and 0.2 to the overshoot.
                split.nominalMs += a.pauseMs;
                split.overshootMs += took - a.pauseMs;
            }
        }
        if (end < accesses.size()) {
            split.betweenMs = ms(accesses[end].startNs - accesses[end - 1].endNs);
        }
        addUnitView(split, recording, begin, end, timings);
        splits.push_back(split);
    }
    return splits;
}

// The time spent in device calls, by register and direction: the call that costs shows here.
using CallTimes = std::map<std::string, std::pair<double, int>>;

CallTimes callTimes(const Recording& recording) {
    // Indexed by register offset. Two names stand where a read and a write reach different
    // registers.
    static const char* const names[] = {"RBR/THR", "IER", "IIR/FCR", "LCR",
                                        "MCR",     "LSR", "MSR",     "SCR"};
    CallTimes times;
    for (const Access& a : recording.accesses) {
        if (a.kind == Access::Kind::Pause || a.kind == Access::Kind::Wait ||
            a.offset >= std::size(names)) {
            continue;
        }
        // The first use of a key creates its entry with 0 ms and 0 calls.
        auto& [total, count] =
            times[std::string(a.kind == Access::Kind::Read ? "read " : "write ") + names[a.offset]];
        total += ms(a.endNs - a.startNs);
        ++count;
    }
    return times;
}

struct Run {
    std::vector<Split> frames;
    CallTimes calls;
    std::vector<Access> accesses;
    std::vector<MachineStalls::Stall> stalls;
    double totalMs = 0;
    double nominalMs = 0;
    // 1010 ms for 1000 ms of pauses give 1.01. A run without pauses gives 0 instead of dividing by
    // zero, and so sorts as the fastest.
    double ratio() const { return nominalMs > 0 ? totalMs / nominalMs : 0; }
};

// Adds up the frames, so accesses before the first mark are not in the totals. The caller fills in
// calls, accesses and stalls.
Run summarize(std::vector<Split> frames) {
    Run run;
    for (const Split& split : frames) {
        run.totalMs += split.totalMs;
        run.nominalMs += split.nominalMs;
    }
    run.frames = std::move(frames);
    return run;
}

// `field` picks the figure. Negative values are left out, so the number of frames printed can be
// smaller than the run's.
std::string spread(const std::vector<Split>& frames, double Split::*field) {
    std::vector<double> values;
    for (const Split& split : frames) {
        if (split.*field >= 0) {
            values.push_back(split.*field);
        }
    }
    if (values.empty()) {
        return "-";
    }
    std::sort(values.begin(), values.end());
    char text[96];
    // The 95% figure is read by index: number 190 of 200 values, number 0 of a single one. The
    // index stays below the size.
    std::snprintf(text, sizeof text, "median %.3f, 95%% %.3f, max %.3f ms (%zu frames)",
                  median(values), values[values.size() * 95 / 100], values.back(), values.size());
    return text;
}

void printRun(const char* which, const Run& run) {
    double overshoot = 0, calls = 0, wait = 0, between = 0, rest = 0;
    int late1 = 0, late5 = 0, waited = 0;
    for (const Split& split : run.frames) {
        overshoot += split.overshootMs;
        calls += split.deviceCallsMs;
        wait += split.replyWaitMs;
        between += split.betweenMs;
        rest += split.restMs();
        // A frame over 5 ms late is counted in both figures.
        late1 += split.lostMs() > 1 ? 1 : 0;
        late5 += split.lostMs() > 5 ? 1 : 0;
        waited += split.replyWaitMs > 0 ? 1 : 0;
    }
    std::printf("  %s run: %.1f ms for %.1f ms of pauses, ratio %.4f\n", which, run.totalMs,
                run.nominalMs, run.ratio());
    std::printf(
        "    lost %.1f ms: pause overshoot %.1f, device calls %.1f, reply wait %.1f "
        "(%d frames waited), between frames %.1f, rest %.1f\n",
        run.totalMs - run.nominalMs, overshoot, calls, wait, waited, between, rest);
    std::printf("    frames over 1 ms late: %d, over 5 ms: %d, of %zu\n", late1, late5,
                run.frames.size());
    std::printf("    unit took the last byte after   %s\n",
                spread(run.frames, &Split::tookMs).c_str());
    std::printf("    unit put the reply on after     %s\n",
                spread(run.frames, &Split::answeredMs).c_str());
    std::printf("    program saw the reply after     %s\n",
                spread(run.frames, &Split::seenMs).c_str());
    std::printf("    pause overshoot per frame       %s\n",
                spread(run.frames, &Split::overshootMs).c_str());
    std::printf("    device calls per frame          %s\n",
                spread(run.frames, &Split::deviceCallsMs).c_str());
    int slowWrites = 0, slept = 0, preempted = 0;
    for (const Access& a : run.accesses) {
        // A slow write can count as slept, as preempted, as both or as neither; the last means
        // that its time went by inside the call.
        if (a.kind == Access::Kind::Write && a.endNs - a.startNs > 1'000'000) {
            ++slowWrites;
            slept += a.slept > 0 ? 1 : 0;
            preempted += a.preempted > 0 ? 1 : 0;
        }
    }
    std::printf("    writes over 1 ms: %d (%d slept, %d preempted)\n", slowWrites, slept,
                preempted);
    std::printf("    a CPU of the machine stopped over 2 ms: %s\n",
                MachineStalls::count(run.stalls).c_str());
    std::printf("    device calls:");
    for (const auto& [call, time] : run.calls) {
        std::printf(" %s %.1f ms/%d", call.c_str(), time.first, time.second);
    }
    std::printf("\n");
}

}  // namespace

// `runs` has to be at least 1, because the fastest, median and slowest run are taken from the list
// without a test. Returns the number of failed transfers, or 1 if the device could not be claimed.
int printPacingBreakdown(int runs) {
    sim::PtyUnit unit;
    std::thread serving([&] { unit.run(); });
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", unit.devicePath()}});
    Recording recording;
    // The moment of the hook's call is taken as the end of the pause.
    os.onSleep = [&](unsigned pauseMs) {
        recording.add({Access::Kind::Pause, recording.lastEndNs(), now(), 0, 0, pauseMs});
    };
    platform::TSmallPort smallPort(std::make_unique<TimedPortBackend>(
        std::make_unique<platform::SerialDriverBackend>(os), recording));
    smallPort.Open();
    int failures = 0;
    if (os.claimComDevice("COM2:") == platform::InvalidHandle) {
        std::printf("pacing breakdown: %s\n", os.describeClaim("COM2:").c_str());
        failures = 1;
    } else {
        devlink::InitUart(smallPort, device::Com2Base);
        const devlink::Wire wire{smallPort, os, device::Com2Base};
        // The progress value is ignored; the call itself marks that the next access recorded
        // begins a new frame.
        const auto frameStarts = [&](int) {
            recording.frameStarts.push_back(recording.accesses.size());
        };
        patterns::PatternImage image{};
        // Neighbouring bytes differ, as their addresses differ in the lowest bit: address 0 gets
        // 0x55, address 1 gets 0x54.
        for (std::size_t a = 0; a < image.size(); ++a) {
            image[a] = std::uint8_t(0x55 ^ a);
        }
        const std::pair<const char*, std::function<bool()>> transfers[] = {
            {"EEPROM read",
             [&] { return patterns::ReadEeprom(wire, frameStarts).image().has_value(); }},
            {"EEPROM write+verify",
             [&] { return patterns::WriteEeprom(wire, image, frameStarts, nullptr).verified(); }},
        };
        MachineStalls stalls;
        for (const bool awake : {false, true}) {
            // Lives for one pass of the loop, so the spinning threads run during both transfers of
            // the second pass and not during the first.
            std::optional<AwakeCpus> keptAwake;
            if (awake) {
                keptAwake.emplace();
            }
            for (const auto& [name, transfer] : transfers) {
                std::vector<Run> done;
                for (int r = 0; r < runs; ++r) {
                    recording.clear();
                    unit.recordTimings(true);
                    // Throws away the stalls from before the transfer, so that the take() after it
                    // returns this run's own.
                    stalls.take(0);
                    failures += transfer() ? 0 : 1;
                    done.push_back(summarize(splitFrames(recording, unit.takeTimings())));
                    done.back().calls = callTimes(recording);
                    done.back().accesses = recording.accesses;
                    done.back().stalls = stalls.take(0);
                    unit.recordTimings(false);
                }
                // Puts the fastest run first and the slowest last. With an even number the upper
                // of the two middle runs is the median: number 2 of 4, counted from 0.
                std::sort(done.begin(), done.end(),
                          [](const Run& a, const Run& b) { return a.ratio() < b.ratio(); });
                std::printf(
                    "%s over a pseudo-terminal%s, %d runs: ratio min %.4f, median %.4f, max %.4f\n",
                    name, awake ? ", CPUs kept awake" : "", runs, done.front().ratio(),
                    done[done.size() / 2].ratio(), done.back().ratio());
                printRun("fastest", done.front());
                printRun("slowest", done.back());
            }
        }
    }
    // Reached after a refused claim as well, since the serving thread has to be joined before it
    // is destroyed.
    unit.stop();
    serving.join();
    return failures;
}

}  // namespace bench
