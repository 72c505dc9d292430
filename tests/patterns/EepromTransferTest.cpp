#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "patterns/EepromTransfer.h"
#include "patterns/TransferMessages.h"
#include "tests/support/Traces.h"
#include "tests/support/WireBench.h"

namespace {

using patterns::EepromReplies;
using patterns::PatternImage;

// The trace of one exchange for one address, as a contiguous slice of the whole trace.
std::string slice(const platform::PortTrace& trace, std::size_t first, std::size_t count) {
    // The events are fetched with at(), so a trace shorter than expected throws instead of reading
    // past its end.
    std::ostringstream out;
    for (std::size_t i = first; i < first + count; ++i) {
        out << (i > first ? " " : "") << platform::toString(trace.events().at(i));
    }
    return out.str();
}

// The two patterns used are complements, so at each address the images are too: address 3 gets
// 0x56 from 0x55 and 0xA9 from 0xAA. Within one image no two addresses share a value, so a byte
// stored at the wrong address shows.
PatternImage flipping(std::uint8_t pattern) {
    PatternImage image;
    for (std::size_t a = 0; a < image.size(); ++a) {
        image[a] = std::uint8_t(pattern ^ a);
    }
    return image;
}

// Wraps each byte as a clean reply, so that a whole read-back can be compared at once.
EepromReplies answered(const PatternImage& image) {
    EepromReplies replies;
    std::transform(image.begin(), image.end(), replies.begin(), devlink::Reply::Clean);
    return replies;
}

// The end is excluded: range(49, 128) gives 49 to 127.
std::vector<std::size_t> range(std::size_t first, std::size_t end) {
    std::vector<std::size_t> addresses;
    for (std::size_t a = first; a < end; ++a) {
        addresses.push_back(a);
    }
    return addresses;
}

TEST(EepromTransfer, ReadTakesEveryAddressInOrderWithTheFullReadForm) {
    OpenWire bench;
    bench.initUart();
    std::vector<int> progress;
    const auto result = patterns::ReadEeprom(bench.wire, [&](int a) { progress.push_back(a); });

    EXPECT_EQ(result.image(), bench.unit.eeprom);
    EXPECT_TRUE(result.failed().empty());
    ASSERT_EQ(progress.size(), 128u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 127);
    // Two flushes (2 each), 3 writes, 4 pauses, status, data, status.
    constexpr std::size_t perAddress = 14;
    // This must hold before the slices below are cut: 128 * 14 = 1792 events, the last frame
    // starting at 1778.
    ASSERT_EQ(bench.trace.events().size(), 128 * perAddress);
    EXPECT_EQ(slice(bench.trace, 0, perAddress), readTrace(0, 0, bench.unit.eeprom[0]));
    // A plain read expects the address in the second argument too; the verify pass below expects 0
    // there.
    EXPECT_EQ(slice(bench.trace, 127 * perAddress, perAddress),
              readTrace(0x7F, 0x7F, bench.unit.eeprom[127]));
}

TEST(EepromTransfer, WriteThenVerifyFlipsEveryBitBothWays) {
    for (std::uint8_t pattern : {0x55, 0xAA}) {
        OpenWire bench;
        bench.initUart();
        const PatternImage image = flipping(pattern);
        int verifying = 0;
        std::vector<int> progress;
        const auto result = patterns::WriteEeprom(
            bench.wire, image, [&](int a) { progress.push_back(a); }, [&] { ++verifying; });

        EXPECT_TRUE(result.verified());
        EXPECT_EQ(result.readBack, answered(image));
        EXPECT_EQ(bench.unit.eeprom, image);
        EXPECT_EQ(verifying, 1);
        // Twice 128: each address is reported once while writing and once while verifying.
        EXPECT_EQ(progress.size(), 256u);

        constexpr std::size_t perWrite = 6;
        constexpr std::size_t perVerify = 14;
        const auto& events = bench.trace.events();
        // 768 write events, one pause and 1792 verify events make 2561.
        ASSERT_EQ(events.size(), 128 * perWrite + 1 + 128 * perVerify);
        char data0[4], data127[4];
        std::snprintf(data0, sizeof data0, "%02X", image[0]);
        std::snprintf(data127, sizeof data127, "%02X", image[127]);
        EXPECT_EQ(slice(bench.trace, 0, perWrite),
                  std::string("w2F8:57 p10 w2F8:00 p10 w2F8:") + data0 + " p10");
        // One event longer than a write frame, to take in the single long pause between the last
        // write and the first verify.
        EXPECT_EQ(slice(bench.trace, 127 * perWrite, perWrite + 1),
                  std::string("w2F8:57 p10 w2F8:7F p10 w2F8:") + data127 + " p10 p100");
        const std::size_t verify = 128 * perWrite + 1;
        EXPECT_EQ(slice(bench.trace, verify, perVerify), readTrace(0, 0, image[0]));
        EXPECT_EQ(slice(bench.trace, verify + 127 * perVerify, perVerify),
                  readTrace(0x7F, 0, image[127]));
    }
}

TEST(EepromTransfer, VerificationReadsEveryAddressAndNamesEachMismatch) {
    OpenWire bench;
    bench.initUart();
    // The last address is the one that fails, so a verify that ended early would report success.
    bench.unit.faults.forgetfulAddress = 127;
    const PatternImage old = bench.unit.eeprom;
    PatternImage image = flipping(0x55);
    // Inverting the old byte makes sure that the byte asked for differs from the one the unit
    // keeps.
    image[127] = std::uint8_t(old[127] ^ 0xFF);
    const auto result = patterns::WriteEeprom(bench.wire, image, nullptr, nullptr);
    EXPECT_FALSE(result.verified());
    EXPECT_EQ(result.mismatches, std::vector<std::size_t>{127});
    EXPECT_EQ(result.readBack[127], devlink::Reply::Clean(old[127]));
}

// A unit that goes quiet after answering `answering` read frames.
void quietAfter(OpenWire& bench, std::size_t answering) {
    // The hook runs only when a frame has arrived, so silence from the very first read has to be
    // set here.
    bench.unit.faults.unansweredReads = answering == 0;
    // The count is taken afresh from the recorded frames each time. With 49, the flag goes up at
    // the 49th read frame, and the addresses from 49 on stay unanswered. The hook refers to the
    // bench and so must not outlive it.
    bench.unit.onFrame = [&bench, answering](const sim::FrameRecord&) {
        std::size_t reads = 0;
        for (const auto& frame : bench.unit.frames) {
            reads += frame.bytes.front() == 0x52 ? 1 : 0;
        }
        bench.unit.faults.unansweredReads = reads >= answering;
    };
}

TEST(EepromTransfer, AReadWithoutEveryReplyGivesNoImage) {
    struct Case {
        const char* name;
        std::size_t answering;
        std::vector<std::size_t> failed;
    };
    for (const Case& c : {Case{"silent from the start", 0, range(0, 128)},
                          Case{"dies after 49 addresses", 49, range(49, 128)},
                          Case{"only the last is missing", 127, {127}}}) {
        OpenWire bench;
        bench.initUart();
        quietAfter(bench, c.answering);
        const auto result = patterns::ReadEeprom(bench.wire, nullptr);
        EXPECT_EQ(result.failed(), c.failed) << c.name;
        EXPECT_FALSE(result.anyDoubtful()) << c.name;
        EXPECT_FALSE(result.image().has_value()) << c.name;
        // The first address that fails is asked three times; a unit that stopped answering
        // then costs one ask at each address left.
        EXPECT_EQ(bench.unit.frames.size(), 128u + 2) << c.name;
        EXPECT_EQ(result.replies[c.failed.front()].asks, 3u) << c.name;
        EXPECT_EQ(result.replies.back().asks, c.failed.size() == 1 ? 3u : 1u) << c.name;
    }
}

TEST(EepromTransfer, SilenceNeverVerifiesNotEvenAZeroTable) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.unansweredReads = true;
    const PatternImage zeros{};
    const auto result = patterns::WriteEeprom(bench.wire, zeros, nullptr, nullptr);
    EXPECT_FALSE(result.verified());
    EXPECT_EQ(result.mismatches, range(0, 128));
    EXPECT_EQ(bench.unit.eeprom, zeros);
    constexpr std::size_t unansweredVerify = 10 + 50 * 2 + 2 + 1 + 50 * 2 + 1;
    const std::size_t lastVerify = bench.trace.events().size() - unansweredVerify;
    EXPECT_EQ(slice(bench.trace, lastVerify, unansweredVerify),
              readTrace(0x7F, 0, std::nullopt) + " " + quietLineTrace());
}

// A repaint of the progress takes real time; reported inside the pause that ends the address
// before, it lengthens neither the transfer nor any pause on the line.
TEST(EepromTransfer, ProgressRunsInsideTheClosingPauseOfTheAddressBefore) {
    constexpr std::int64_t RepaintNs = 300'000;
    struct Run {
        std::int64_t elapsedNs;
        std::string trace;
        std::vector<int> reported;
    };
    const auto transfer = [](bool slowProgress, bool write) {
        OpenWire bench;
        bench.initUart();
        Run run;
        const patterns::TransferProgress progress = [&](int a) {
            run.reported.push_back(a);
            bench.os.clock.advanceNs(RepaintNs);
        };
        const std::int64_t start = bench.os.clock.nowNs();
        if (write) {
            patterns::WriteEeprom(bench.wire, flipping(0x55), slowProgress ? progress : nullptr,
                                  nullptr);
        } else {
            patterns::ReadEeprom(bench.wire, slowProgress ? progress : nullptr);
        }
        run.elapsedNs = bench.os.clock.nowNs() - start;
        run.trace = slice(bench.trace, 0, bench.trace.events().size());
        return run;
    };
    for (const bool write : {false, true}) {
        const Run quick = transfer(false, write);
        const Run slow = transfer(true, write);
        EXPECT_EQ(slow.trace, quick.trace) << "write " << write;
        // Only each phase's first report comes before any pause.
        const int phases = write ? 2 : 1;
        EXPECT_EQ(slow.elapsedNs, quick.elapsedNs + phases * RepaintNs) << "write " << write;
        std::vector<int> expected = {};
        for (int phase = 0; phase < phases; ++phase) {
            for (int a = 0; a < 128; ++a) {
                expected.push_back(a);
            }
        }
        EXPECT_EQ(slow.reported, expected) << "write " << write;
    }
}

TEST(EepromTransfer, AReadThatStopsAtAFailureReportsOnlyTheAddressesItAsks) {
    OpenWire bench;
    bench.initUart();
    quietAfter(bench, 49);
    std::vector<int> progress;
    const auto result = patterns::ReadEeprom(
        bench.wire, [&](int a) { progress.push_back(a); }, patterns::OnFailure::Stop);
    EXPECT_EQ(result.failed(), range(49, 128));
    EXPECT_EQ(bench.unit.frames.size(), 49u + 3);
    ASSERT_EQ(progress.size(), 50u);
    EXPECT_EQ(progress.back(), 49);
}

// Each verify read's late reply was taken for the next address's: the faulty address passed and
// its neighbour was blamed. Waited out, every late reply is read away where it belongs.
TEST(EepromTransfer, AUnitThatAnswersLateIsNeverCreditedToAnotherAddress) {
    OpenWire bench;
    bench.initUart();
    PatternImage fifties;
    fifties.fill(50);
    bench.unit.eeprom = fifties;
    bench.unit.eeprom[77] = 99;
    bench.unit.faults.replyDelayNs = 72'000'000;
    const auto result = patterns::VerifyEeprom(bench.wire, fifties, nullptr);
    EXPECT_EQ(result.mismatches, range(0, 128));
    for (std::size_t a = 0; a < result.readBack.size(); ++a) {
        EXPECT_FALSE(result.readBack[a].clean()) << a;
        EXPECT_EQ(devlink::ReplyText(result.readBack[a]), "no reply (the unit answered 72 ms late)")
            << a;
    }
}

// A reply lost once costs a second ask, not the transfer; the addresses that needed one are
// told, so that a line going bad shows before it fails.
TEST(EepromTransfer, RepliesLostOnceAreAskedAgainAndCounted) {
    OpenWire bench;
    bench.initUart();
    std::size_t reads = 0;
    bench.unit.onFrame = [&](const sim::FrameRecord& frame) {
        reads += frame.bytes.front() == 0x52 ? 1 : 0;
        // The first asks of addresses 24 and 77, the 25th and the 79th read, go unanswered.
        const std::size_t next = reads + 1;
        bench.unit.faults.unansweredReads = next == 25 || next == 79;
    };
    const auto read = patterns::ReadEeprom(bench.wire, nullptr);
    ASSERT_EQ(read.image(), bench.unit.eeprom);
    EXPECT_EQ(patterns::AskedAgain(read.replies), (std::vector<std::size_t>{24, 77}));
    EXPECT_EQ(patterns::AskedAgainText(patterns::AskedAgain(read.replies)),
              "2 addresses answered only when asked again: 24, 77");
    EXPECT_EQ(patterns::AskedAgainText({5}), "1 address answered only when asked again: 5");
    EXPECT_EQ(patterns::AskedAgainText({}), "");
}

}  // namespace
