#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/cli/PatternTables.h"
#include "tests/cli/UnitFrames.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedUnit.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {

constexpr std::size_t Units = 4;
// At every address each unit's byte differs from every other unit's in some bits, and each bit
// is flipped both ways across them: a byte that reached the wrong unit never passes for its own.
constexpr std::array<std::uint8_t, Units> Masks{0x55, 0xAA, 0x33, 0xCC};
constexpr std::uint8_t ForgottenAddress = 77;

// What a unit sees of one write: the probe, each address written, then each read back.
std::vector<std::string> writeFrames(const Bytes& table) {
    using FrameOutcome = sim::FrameRecord::Outcome;
    std::vector<std::string> frames{FrameText({0x45, 0, 0}, FrameOutcome::Executed)};
    for (std::size_t a = 0; a < table.size(); ++a) {
        frames.push_back(FrameText({0x57, std::uint8_t(a), table[a]}, FrameOutcome::Executed));
    }
    for (std::size_t a = 0; a < table.size(); ++a) {
        frames.push_back(FrameText({0x52, std::uint8_t(a), 0}, FrameOutcome::Executed));
    }
    return frames;
}

// One unit on its own pseudo-terminal with the process that writes it, as on a production bench.
struct UnitLine {
    TempDir dir;
    std::unique_ptr<ServedUnit> unit;
    Bytes table;
    std::unique_ptr<RunningProgram> cli;

    std::string device() const { return dir.file("ttyLaser"); }
};

struct SeveralCase {
    const char* name;
    std::optional<std::size_t> forgetting;  // the unit whose ForgottenAddress keeps its old byte
};

struct SeveralUnits : ::testing::TestWithParam<SeveralCase> {};

TEST_P(SeveralUnits, EachProcessWritesAndVerifiesItsOwnUnitAlone) {
    const SeveralCase& c = GetParam();
    std::array<UnitLine, Units> lines;
    for (std::size_t u = 0; u < Units; ++u) {
        sim::LaserUnit::Faults faults;
        if (c.forgetting == u) {
            faults.forgetfulAddress = ForgottenAddress;
        }
        lines[u].unit = std::make_unique<ServedUnit>(lines[u].device(), faults);
        lines[u].table = flipping(Masks[u]);
    }
    for (UnitLine& line : lines) {
        line.cli = std::make_unique<RunningProgram>(
            ZENTROVA_CLI,
            std::vector<std::string>{"--device", line.device(), "write",
                                     line.dir.write("table.bin", line.table)},
            line.dir);
    }

    // A fifth process on a device that one of them holds, while it writes, is refused before it
    // sends anything; root is not exempt from the lock, and an operator is no root.
    ASSERT_TRUE(lines[0].unit->awaitFramesStartingWith(0x57, 1)) << lines[0].cli->err();
    giveToUnprivileged((*lines[0].unit)->terminalPath());
    for (const bool unprivileged : {false, true}) {
        const std::optional<std::string> refused = runInChild(
            [&] {
                const Outcome probe =
                    RunProgram(ZENTROVA_CLI, {"--device", lines[0].device(), "probe"});
                return std::to_string(probe.exitCode) + " " + probe.out + probe.err;
            },
            unprivileged);
        if (!refused) {
            RecordProperty("claim as an ordinary user", "not run: the machine keeps root");
            continue;
        }
        EXPECT_EQ(*refused, "3 zentrova-cli: " + lines[0].device() +
                                ": Device or resource busy: held by another program\n")
            << (unprivileged ? "as an ordinary user" : "as the test's user");
    }

    for (std::size_t u = 0; u < Units; ++u) {
        UnitLine& line = lines[u];
        const std::optional<int> status = line.cli->awaitEnd();
        ASSERT_TRUE(status.has_value()) << "unit " << u << ": still running";
        const bool forgets = c.forgetting == u;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == (forgets ? 1 : 0))
            << "unit " << u << ": status " << *status << "\n"
            << line.cli->err();
        Bytes kept = line.table;
        if (forgets) {
            kept[ForgottenAddress] = demoTable()[ForgottenAddress];
            EXPECT_EQ(line.cli->out(), "");
            EXPECT_TRUE(line.cli->err().ends_with(
                "zentrova-cli: " + line.device() +
                ": verification failed at 1 of 128 addresses\n  address 77 (pattern 13 M2): read " +
                std::to_string(kept[ForgottenAddress]) + ", expected " +
                std::to_string(line.table[ForgottenAddress]) + "\n"))
                << line.cli->err();
        } else {
            EXPECT_EQ(line.cli->out(), "128 bytes written to " + line.device() + " and verified\n");
            EXPECT_EQ(line.cli->err().find("zentrova-cli: "), std::string::npos) << line.cli->err();
        }
        const sim::LaserUnit seen = (*line.unit)->snapshot();
        EXPECT_EQ(EepromDifferences(seen, kept), std::vector<std::string>{}) << "unit " << u;
        EXPECT_EQ(FramesSeen(seen), writeFrames(line.table)) << "unit " << u;
    }
}

INSTANTIATE_TEST_SUITE_P(Bench, SeveralUnits,
                         ::testing::Values(SeveralCase{"AllKeepTheirTables", std::nullopt},
                                           SeveralCase{"OneForgetsAnAddress", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
