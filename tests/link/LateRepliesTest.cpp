#include <gtest/gtest.h>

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

// "71: no reply" for each address without a clean reply, for a failure's message.
std::string failures(const patterns::EepromReplies& replies) {
    std::string text;
    for (std::size_t a = 0; a < replies.size(); ++a) {
        if (!replies[a].clean()) {
            text += std::to_string(a) + ": " + ReplyText(replies[a]) + "; ";
        }
    }
    return text;
}

class LateReplies : public ::testing::TestWithParam<LineCase> {};

TEST_P(LateReplies, ProbeReadAndVerifiedWriteAllGetTheirOwnReplies) {
    sim::LaserUnit::Faults faults;
    faults.replyDelayNs = ns(GetParam().replyDelayMs);
    RealLine line(faults, GetParam().latencyTimerMs);
    ASSERT_TRUE(line.claimed());

    EXPECT_EQ(ProbeExchange(line.wire()), Reply::Clean(ProbeAnswer));
    const patterns::ReadResult read = patterns::ReadEeprom(line.wire(), nullptr);
    EXPECT_EQ(read.failed(), std::vector<std::size_t>{}) << failures(read.replies);
    EXPECT_EQ(read.image(), line.unit()->snapshot().eeprom);

    const patterns::PatternImage written = flipping(0x55);
    const patterns::WriteResult result = patterns::WriteEeprom(line.wire(), written, {}, {});
    EXPECT_EQ(result.mismatches, std::vector<std::size_t>{}) << failures(result.readBack);
    EXPECT_EQ(line.unit()->snapshot().eeprom, written);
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
    bool clean;  // whether every reply still comes clean
};

// What real lines carry besides the replies. Whatever the line does, no byte passes for a reply
// that is not the unit's answer to that very frame.
const ForeignCase foreignCases[] = {
    {"LateDuplicate", [](auto& f) { f.duplicateAfterNs = ns(13); }, true},
    {"DuplicateWithinTheExchange", [](auto& f) { f.duplicateAfterNs = ns(1); }, false},
    {"StrayByteBeforeEachReply", [](auto& f) { f.strayBeforeReply = 0x00; }, false},
    {"EchoingLine", [](auto& f) { f.echo = true; }, false},
    {"Noise", [](auto& f) { f.noiseEveryNs = ns(7); }, false},
};

class ForeignBytes : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignBytes, NeverPassForAReply) {
    sim::LaserUnit::Faults faults;
    GetParam().fault(faults);
    RealLine line(faults, 0);
    ASSERT_TRUE(line.claimed());
    const patterns::PatternImage table = line.unit()->snapshot().eeprom;

    const Reply probe = ProbeExchange(line.wire());
    EXPECT_EQ(probe.clean(), GetParam().clean);
    const patterns::ReadResult read = patterns::ReadEeprom(line.wire(), nullptr);
    const patterns::PatternImage written = flipping(0xAA);
    const patterns::WriteResult result = patterns::WriteEeprom(line.wire(), written, {}, {});
    EXPECT_EQ(line.unit()->snapshot().eeprom, written);

    if (GetParam().clean) {
        EXPECT_EQ(probe, Reply::Clean(ProbeAnswer));
        EXPECT_EQ(read.image(), table);
        EXPECT_TRUE(result.verified());
        return;
    }
    EXPECT_FALSE(read.image().has_value());
    EXPECT_TRUE(read.anyDoubtful());
    EXPECT_FALSE(result.verified());
    for (std::size_t a = 0; a < table.size(); ++a) {
        if (read.replies[a].clean()) {
            EXPECT_EQ(read.replies[a].byte, table[a]) << "read at " << a;
        }
        if (result.readBack[a].clean()) {
            EXPECT_EQ(result.readBack[a].byte, written[a]) << "verify at " << a;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RealLine, ForeignBytes, ::testing::ValuesIn(foreignCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each verify read took the previous address's late copy: a table of one value verified although
// the last address kept another.
TEST(ForeignBytes, AVerifyNamesTheAddressWhoseReplyWasWrong) {
    sim::LaserUnit::Faults faults;
    faults.duplicateAfterNs = ns(13);
    faults.forgetfulAddress = 127;
    RealLine line(faults, 0);
    ASSERT_TRUE(line.claimed());
    patterns::PatternImage fifties;
    fifties.fill(50);
    line.unit()->update([](sim::LaserUnit& unit) { unit.eeprom[127] = 7; });
    const patterns::WriteResult result = patterns::WriteEeprom(line.wire(), fifties, {}, {});
    EXPECT_EQ(result.mismatches, std::vector<std::size_t>{127});
    EXPECT_EQ(result.readBack[127], Reply::Clean(7));
}

}  // namespace
