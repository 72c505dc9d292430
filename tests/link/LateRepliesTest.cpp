#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "device/ComPorts.h"
#include "device/UnitProtocol.h"
#include "link/Exchanges.h"
#include "link/Uart.h"
#include "patterns/EepromTransfer.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/portio/TSmallPort.h"
#include "tests/support/MachineStalls.h"
#include "tests/support/ServedUnit.h"
#include "tests/support/TempDir.h"

namespace {

using namespace devlink;
using device::Com1Base;
using device::Com2Base;
using device::ProbeAnswer;

struct LineCase {
    const char* name;
    double replyDelayMs;    // the unit's answer time
    double latencyTimerMs;  // an adapter that holds what it receives; 0 for none
};

// Answers as real lines give them: at once, late by the 8250 driver's receive timeout, late by a
// USB adapter's latency timer, and later still, always within the program's bound.
const LineCase lineCases[] = {
    {"OnTime", 0, 0},     {"Delay4_5ms", 4.5, 0}, {"Delay6ms", 6, 0},          {"Delay12ms", 12, 0},
    {"Delay16ms", 16, 0}, {"Delay25ms", 25, 0},   {"AdapterTimer16ms", 0, 16},
};

std::int64_t ns(double ms) {
    return static_cast<std::int64_t>(ms * 1e6);
}

// The program's side of a real serial line: the serial-driver backend on the unit's terminal.
class RealLine {
public:
    RealLine(sim::LaserUnit::Faults faults, double latencyTimerMs)
        : unit_(link_, faults, ns(latencyTimerMs)) {
        smallPort_.Open();
        claimed_ = os_.claimComDevice("COM2:") != platform::InvalidHandle;
        InitUart(smallPort_, Com2Base);
    }
    bool claimed() const { return claimed_; }
    const Wire& wire() const { return wire_; }
    ServedUnit& unit() { return unit_; }

private:
    TempDir dir_;
    std::string link_ = dir_.file("ttyLaser");
    ServedUnit unit_;
    platform::LinuxOs os_{platform::ComDeviceAssignment{{"COM2:", link_}}};
    platform::TSmallPort smallPort_{std::make_unique<platform::SerialDriverBackend>(os_)};
    bool claimed_ = false;
    Wire wire_{smallPort_, os_, Com2Base};
};

patterns::PatternImage flipping(std::uint8_t mask) {
    patterns::PatternImage image{};
    for (std::size_t a = 0; a < image.size(); ++a) {
        image[a] = static_cast<std::uint8_t>(mask ^ a);
    }
    return image;
}

// "71: no reply, 72: no reply" for the addresses without a clean reply, for a failure's message.
std::string failures(const patterns::EepromReplies& replies) {
    std::string text;
    for (std::size_t a = 0; a < replies.size(); ++a) {
        if (!replies[a].clean()) {
            text += (text.empty() ? "" : ", ") + std::to_string(a) + ": " + ReplyText(replies[a]);
        }
    }
    return text;
}

// "unit's EEPROM differs at 3, 9" when it does.
std::string differences(const patterns::PatternImage& got, const patterns::PatternImage& wanted) {
    std::string text;
    for (std::size_t a = 0; a < got.size(); ++a) {
        if (got[a] != wanted[a]) {
            text += (text.empty() ? "unit's EEPROM differs at " : ", ") + std::to_string(a);
        }
    }
    return text.empty() ? text : text + "; ";
}

// What an attempt found wrong; empty when nothing.
struct Findings {
    std::string text;
    void expect(bool holds, const std::string& what) {
        if (!holds) {
            text += what + "; ";
        }
    }
};

// A reply may come 50 ms late and the slowest case answers 25 ms late; with a duplicate 11 ms
// behind its reply, a stop of 10 ms may already make one doubtful.
constexpr std::int64_t StallThatCostsAReplyNs = 10'000'000;

// Runs `attempt` on a fresh line until it finds nothing wrong. A failed attempt is taken again,
// three times at most, only when a CPU of the machine stopped meanwhile: the terminal's bytes
// wait through such a stall in the kernel, and no time-out of the program or the unit can hold
// then. On a machine that ran steadily a failure stands.
std::string OnASteadyMachine(const std::function<std::string()>& attempt) {
    MachineStalls stalls;
    std::string found;
    for (int tries = 1; tries <= 3; ++tries) {
        stalls.take(0);
        found = attempt();
        const std::vector<MachineStalls::Stall> seen = stalls.take(StallThatCostsAReplyNs);
        if (found.empty() || seen.empty()) {
            return found;
        }
        std::fprintf(stderr, "attempt %d of 3 found \"%s\" while %s\n", tries, found.c_str(),
                     MachineStalls::describe(seen).c_str());
    }
    return found;
}

class LateReplies : public ::testing::TestWithParam<LineCase> {};

TEST_P(LateReplies, ProbeReadAndVerifiedWriteAllGetTheirOwnReplies) {
    sim::LaserUnit::Faults faults;
    faults.replyDelayNs = ns(GetParam().replyDelayMs);
    EXPECT_EQ(OnASteadyMachine([&] {
                  RealLine line(faults, GetParam().latencyTimerMs);
                  Findings found;
                  found.expect(line.claimed(), "not claimed");
                  const Reply probe = ProbeExchange(line.wire());
                  found.expect(probe == Reply::Clean(ProbeAnswer), "probe: " + ReplyText(probe));
                  const patterns::ReadResult read = patterns::ReadEeprom(line.wire(), nullptr);
                  found.expect(read.failed().empty(), "read " + failures(read.replies));
                  found.expect(read.image() == line.unit()->snapshot().eeprom,
                               "read another table");

                  const patterns::PatternImage written = flipping(0x55);
                  const patterns::WriteResult result =
                      patterns::WriteEeprom(line.wire(), written, {}, {});
                  found.expect(result.mismatches.empty(), "verify " + failures(result.readBack));
                  found.text += differences(line.unit()->snapshot().eeprom, written);
                  return found.text;
              }),
              "");
}

INSTANTIATE_TEST_SUITE_P(RealLine, LateReplies, ::testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LateReplies, PastTheBoundTheReadReportsNoReplyAndGivesNoTable) {
    sim::LaserUnit::Faults faults;
    faults.replyDelayNs = ns(80);
    RealLine line(faults, 0);
    ASSERT_TRUE(line.claimed());
    const patterns::ReadResult read = patterns::ReadEeprom(line.wire(), nullptr);
    ASSERT_FALSE(read.failed().empty());
    EXPECT_EQ(read.failed().front(), 0u);
    EXPECT_FALSE(read.anyDoubtful());
    EXPECT_FALSE(read.image().has_value());
}

struct ForeignCase {
    const char* name;
    std::function<void(sim::LaserUnit::Faults&)> fault;
    bool fails;  // whether every exchange sees the foreign bytes with its reply
    // An echo comes first, the reply behind it: a reply the machine's load delays past the
    // exchange leaves the echo alone, and it passes for the reply at that address.
    bool cleanRepliesAreRight = true;
};

// What real lines carry besides the replies. Whatever the line does, no byte passes for a reply
// that is not the unit's answer to that very frame.
const ForeignCase foreignCases[] = {
    {"LateDuplicate", [](auto& f) { f.duplicateAfterNs = ns(11); }, false},
    {"DuplicateWithinTheExchange", [](auto& f) { f.duplicateAfterNs = ns(1); }, true},
    {"StrayByteBeforeEachReply", [](auto& f) { f.strayBeforeReply = 0x00; }, true},
    {"EchoingLine", [](auto& f) { f.echo = true; }, true, false},
    {"Noise", [](auto& f) { f.noiseEveryNs = ns(7); }, true},
};

class ForeignBytes : public ::testing::TestWithParam<ForeignCase> {};

// A late duplicate lands in the next frame and is cleared away there (the virtual-clock tests
// show that exactly); on a loaded machine one may come late enough to make a reply doubtful.
TEST_P(ForeignBytes, NeverPassForAReply) {
    sim::LaserUnit::Faults faults;
    GetParam().fault(faults);
    const ForeignCase& c = GetParam();
    EXPECT_EQ(OnASteadyMachine([&] {
                  RealLine line(faults, 0);
                  Findings found;
                  found.expect(line.claimed(), "not claimed");
                  const patterns::PatternImage table = line.unit()->snapshot().eeprom;

                  const Reply probe = ProbeExchange(line.wire());
                  const patterns::ReadResult read = patterns::ReadEeprom(line.wire(), nullptr);
                  const patterns::PatternImage written = flipping(0xAA);
                  const patterns::WriteResult result =
                      patterns::WriteEeprom(line.wire(), written, {}, {});
                  found.text += differences(line.unit()->snapshot().eeprom, written);

                  std::string wrongReads, wrongVerifies;
                  for (std::size_t a = 0; a < table.size() && c.cleanRepliesAreRight; ++a) {
                      if (read.replies[a].clean() && read.replies[a].byte != table[a]) {
                          wrongReads += " " + std::to_string(a);
                      }
                      if (result.readBack[a].clean() && result.readBack[a].byte != written[a]) {
                          wrongVerifies += " " + std::to_string(a);
                      }
                  }
                  found.expect(wrongReads.empty(), "a wrong clean read at" + wrongReads);
                  found.expect(wrongVerifies.empty(), "a wrong clean verify at" + wrongVerifies);
                  if (c.cleanRepliesAreRight) {
                      found.expect(!probe.clean() || probe.byte == ProbeAnswer,
                                   "probe took " + ReplyText(probe));
                  }
                  if (c.fails) {
                      found.expect(!read.image().has_value(), "read gave a table");
                      found.expect(read.anyDoubtful(), "read saw nothing doubtful");
                      found.expect(!result.verified(), "write verified");
                  }
                  return found.text;
              }),
              "");
}

INSTANTIATE_TEST_SUITE_P(RealLine, ForeignBytes, ::testing::ValuesIn(foreignCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each verify read took the previous address's late copy: a table of one value verified although
// the last address kept another.
TEST(ForeignBytes, AVerifyNamesTheAddressWhoseReplyWasWrong) {
    sim::LaserUnit::Faults faults;
    faults.duplicateAfterNs = ns(11);
    faults.forgetfulAddress = 127;
    EXPECT_EQ(OnASteadyMachine([&] {
                  RealLine line(faults, 0);
                  Findings found;
                  found.expect(line.claimed(), "not claimed");
                  patterns::PatternImage fifties;
                  fifties.fill(50);
                  line.unit()->update([](sim::LaserUnit& unit) { unit.eeprom[127] = 7; });
                  const patterns::WriteResult result =
                      patterns::WriteEeprom(line.wire(), fifties, {}, {});
                  found.expect(!result.mismatches.empty() && result.mismatches.back() == 127u,
                               "127 is not the last mismatch");
                  found.expect(result.readBack[127] == Reply::Clean(7),
                               "verify at 127 took " + ReplyText(result.readBack[127]));
                  for (std::size_t a : result.mismatches) {
                      found.expect(a == 127 || !result.readBack[a].clean(),
                                   "a clean mismatch at " + std::to_string(a));
                  }
                  return found.text;
              }),
              "");
}

}  // namespace
