/*
 * Writes a full image to a simulated unit that keeps its old byte at address 0, then compares the
 * entire port trace with a list built by hand. The list has 257 entries, and the length of each
 * decides how many events are cut from the trace for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "patterns/EepromTransfer.h"
#include "tests/support/Traces.h"
#include "tests/support/WireBench.h"

namespace {

std::string hex(std::uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// A verify that gave up at the first mismatch would look right whenever that mismatch is the
// last address; here it is the first.
TEST(VerifyAllAddresses, AMismatchAtAddressZeroStillReadsBackEveryAddress) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.forgetfulAddress = 0;
    const patterns::PatternImage old = bench.unit.eeprom;
    patterns::PatternImage image;
    for (std::size_t a = 0; a < image.size(); ++a) {
        image[a] = std::uint8_t(0xAA ^ a);
    }
    // The inverted old byte guarantees a mismatch at this address.
    image[0] = std::uint8_t(old[0] ^ 0xFF);

    const auto result = patterns::WriteEeprom(bench.wire, image, nullptr, nullptr);

    // The 128 write frames, the settling pause, the 128 verify frames.
    std::vector<std::string> expected;
    for (std::size_t a = 0; a < image.size(); ++a) {
        expected.push_back("w2F8:57 p10 w2F8:" + hex(std::uint8_t(a)) +
                           " p10 w2F8:" + hex(image[a]) + " p10");
    }
    expected.push_back("p100");
    for (std::size_t a = 0; a < image.size(); ++a) {
        // The unit answers with what it holds, so address 0 returns the old byte.
        const std::uint8_t stored = a == 0 ? old[0] : image[a];
        expected.push_back(readTrace(std::uint8_t(a), 0, stored));
    }
    std::vector<std::string> frames;
    std::size_t next = 0;
    for (const std::string& frame : expected) {
        // Events are separated by single spaces, so a write frame with 5 spaces has 6 events.
        const auto length = std::size_t(std::count(frame.begin(), frame.end(), ' ') + 1);
        // Checked first because the indexing below has no bounds check of its own.
        ASSERT_LE(next + length, bench.trace.events().size()) << "the trace ends early";
        std::string seen;
        for (std::size_t i = next; i < next + length; ++i) {
            seen += (seen.empty() ? "" : " ") + platform::toString(bench.trace.events()[i]);
        }
        frames.push_back(seen);
        next += length;
    }
    // Every event must be used up; extra traffic after the last verify frame would show here.
    EXPECT_EQ(next, bench.trace.events().size()) << "the trace goes on";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i], expected[i]) << "frame " << i;
    }
    EXPECT_EQ(result.mismatches, std::vector<std::size_t>{0});
    EXPECT_EQ(result.readBack[0], devlink::Reply::Clean(old[0]));
}

}  // namespace
