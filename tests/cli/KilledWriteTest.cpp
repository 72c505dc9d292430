#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/PatternTables.h"
#include "tests/cli/UnitFrames.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedUnit.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using FrameOutcome = sim::FrameRecord::Outcome;

// Past the probe and a few addresses, so that complete frames lie on both sides of the cut.
constexpr std::size_t FirstFrameToCut = 4;
// Where the watcher has missed every frame's inside until here, it kills between two frames.
constexpr std::size_t LastFrameToCut = 40;
// Above the program's exchanges (10), below the unit (20): the watcher sees each byte promptly.
constexpr int WatcherPriority = 15;

bool isWholeWrite(const sim::FrameRecord& frame) {
    return frame.bytes.size() == 3 && frame.bytes[0] == 0x57;
}

// Kills `write` once the unit has taken the first `bytes` bytes of a write frame. The watcher
// compares the bytes the unit took off its terminal with those of the frames it finished, every
// 0.2 ms at real-time priority where the system permits it, so the kill goes out within a
// fraction of a millisecond of that byte and lands well inside the frame's next 10 ms pause: in
// the half-frame case in all but a run that the machine held back past that pause. Such a run
// tries the next frame, and one that misses every frame up to LastFrameToCut kills between two
// frames, where the test holds as well.
void killInsideAWriteFrame(ServedUnit& unit, RunningProgram& write, std::size_t bytes) {
    std::thread watcher([&] {
        sched_param priority{};
        priority.sched_priority = WatcherPriority;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        std::vector<std::uint8_t> taken;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            // The frames first: a byte taken meanwhile then counts as taken, never as finished.
            const sim::LaserUnit seen = unit->snapshot();
            for (const sim::PtyUnit::Timing& timing : unit->takeTimings()) {
                if (timing.kind == sim::PtyUnit::Timing::Kind::Took) {
                    taken.push_back(timing.byte);
                }
            }
            const std::size_t finished =
                std::accumulate(seen.frames.begin(), seen.frames.end(), std::size_t{0},
                                [](std::size_t sum, const sim::FrameRecord& frame) {
                                    return sum + frame.bytes.size();
                                });
            const std::size_t writes =
                std::count_if(seen.frames.begin(), seen.frames.end(), isWholeWrite);
            const bool inside = writes >= FirstFrameToCut && taken.size() == finished + bytes &&
                                taken[finished] == 0x57;
            if (inside || writes >= LastFrameToCut) {
                break;
            }
            std::this_thread::sleep_for(200us);
        }
        kill(write.pid(), SIGKILL);
    });
    watcher.join();
}

struct KillCase {
    const char* name;
    std::size_t bytes;  // of the write frame that the unit has taken when the kill goes out
};

struct KilledWrite : ::testing::TestWithParam<KillCase> {};

// A run killed in a frame leaves the unit a half frame. The next run's first frame must not
// complete it ("57 09" and the probe's "45" would write 0x45 at address 9): it starts only once
// the unit has dropped it.
TEST_P(KilledWrite, TheNextRunFindsTheHalfFrameDroppedAndEveryWholeFrameKept) {
    TempDir dir;
    const std::string link = dir.file("ttyLaser");
    ServedUnit unit(link);
    const Bytes table = flipping(0x55);
    const Bytes old = demoTable();
    for (std::size_t a = 0; a < table.size(); ++a) {
        ASSERT_NE(table[a], old[a]) << "address " << a << " would not show whether it was written";
    }
    unit->recordTimings(true);
    RunningProgram write(ZENTROVA_CLI, {"--device", link, "write", dir.write("table.bin", table)},
                         dir);
    killInsideAWriteFrame(unit, write, GetParam().bytes);
    const std::optional<int> status = write.awaitEnd();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL)
        << "status " << *status << "\n"
        << write.err();

    const Outcome probe = RunProgram(ZENTROVA_CLI, {"--device", link, "probe"});
    EXPECT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_EQ(probe.out, "the unit answers on " + link + "\n");

    const sim::LaserUnit seen = unit->snapshot();
    const std::size_t written = std::count_if(seen.frames.begin(), seen.frames.end(), isWholeWrite);
    std::vector<std::string> expected{FrameText({0x45, 0, 0}, FrameOutcome::Executed)};
    Bytes eeprom = old;
    for (std::size_t a = 0; a < written; ++a) {
        expected.push_back(FrameText({0x57, std::uint8_t(a), table[a]}, FrameOutcome::Executed));
        eeprom[a] = table[a];
    }
    // The frame that was cut, as far as it went, dropped on the unit's time-out; none where the
    // kill landed between two frames.
    const auto dropped = std::find_if(
        seen.frames.begin(), seen.frames.end(),
        [](const sim::FrameRecord& frame) { return frame.outcome == FrameOutcome::Dropped; });
    const std::size_t halfFrame =
        dropped == seen.frames.end() ? 0 : std::min<std::size_t>(dropped->bytes.size(), 2);
    const std::vector<std::uint8_t> cut{0x57, std::uint8_t(written)};
    if (halfFrame > 0) {
        expected.push_back(
            FrameText({cut.begin(), cut.begin() + halfFrame}, FrameOutcome::Dropped));
    }
    expected.push_back(FrameText({0x45, 0, 0}, FrameOutcome::Executed));
    RecordProperty("half_frame_bytes", std::to_string(halfFrame));
    EXPECT_EQ(FramesSeen(seen), expected);
    EXPECT_EQ(EepromDifferences(seen, eeprom), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cut, KilledWrite,
                         ::testing::Values(KillCase{"AfterTheCommandByte", 1},
                                           KillCase{"AfterTheAddress", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
