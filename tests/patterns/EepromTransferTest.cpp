#include <gtest/gtest.h>

#include <sstream>

#include "patterns/EepromTransfer.h"
#include "tests/support/WireBench.h"

namespace {

using patterns::PatternImage;

// The trace of one exchange for one address, as a contiguous slice of the whole trace.
std::string slice(const platform::PortTrace& trace, std::size_t first, std::size_t count) {
    std::ostringstream out;
    for (std::size_t i = first; i < first + count; ++i) {
        out << (i > first ? " " : "") << platform::toString(trace.events().at(i));
    }
    return out.str();
}

PatternImage flipping(std::uint8_t pattern) {
    PatternImage image;
    for (std::size_t a = 0; a < image.size(); ++a) {
        image[a] = std::uint8_t(pattern ^ a);
    }
    return image;
}

TEST(EepromTransfer, ReadTakesEveryAddressInOrderWithTheFullReadForm) {
    OpenWire bench;
    bench.initUart();
    PatternImage image{};
    std::vector<int> progress;
    patterns::ReadEeprom(bench.wire, image, [&](int a) { progress.push_back(a); });

    EXPECT_EQ(image, bench.unit.eeprom);
    ASSERT_EQ(progress.size(), 128u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 127);
    constexpr std::size_t perAddress = 10;  // flush (2), 3 writes, 4 pauses, 1 read
    ASSERT_EQ(bench.trace.events().size(), 128 * perAddress);
    char last[16];
    std::snprintf(last, sizeof last, "%02X", bench.unit.eeprom[127]);
    char first[16];
    std::snprintf(first, sizeof first, "%02X", bench.unit.eeprom[0]);
    EXPECT_EQ(
        slice(bench.trace, 0, perAddress),
        std::string("r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:00 p5 w2F8:00 p5 r2F8:") + first + " p5");
    EXPECT_EQ(slice(bench.trace, 127 * perAddress, perAddress),
              std::string("r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:7F p5 w2F8:7F p5 r2F8:") + last + " p5");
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
        EXPECT_EQ(result.readBack, image);
        EXPECT_EQ(bench.unit.eeprom, image);
        EXPECT_EQ(verifying, 1);
        EXPECT_EQ(progress.size(), 256u);

        constexpr std::size_t perWrite = 6;
        constexpr std::size_t perVerify = 10;
        const auto& events = bench.trace.events();
        ASSERT_EQ(events.size(), 128 * perWrite + 1 + 128 * perVerify);
        char data0[4], data127[4];
        std::snprintf(data0, sizeof data0, "%02X", image[0]);
        std::snprintf(data127, sizeof data127, "%02X", image[127]);
        EXPECT_EQ(slice(bench.trace, 0, perWrite),
                  std::string("w2F8:57 p10 w2F8:00 p10 w2F8:") + data0 + " p10");
        EXPECT_EQ(slice(bench.trace, 127 * perWrite, perWrite + 1),
                  std::string("w2F8:57 p10 w2F8:7F p10 w2F8:") + data127 + " p10 p100");
        const std::size_t verify = 128 * perWrite + 1;
        EXPECT_EQ(
            slice(bench.trace, verify, perVerify),
            std::string("r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:00 p5 w2F8:00 p5 r2F8:") + data0 + " p5");
        EXPECT_EQ(slice(bench.trace, verify + 127 * perVerify, perVerify),
                  std::string("r2FA:C1 w2FA:C3 w2F8:52 p5 w2F8:7F p5 w2F8:00 p5 r2F8:") + data127 +
                      " p5");
    }
}

TEST(EepromTransfer, VerificationReadsEveryAddressAndNamesEachMismatch) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.forgetfulAddress = 127;
    const PatternImage old = bench.unit.eeprom;
    PatternImage image = flipping(0x55);
    image[127] = std::uint8_t(old[127] ^ 0xFF);
    const auto result = patterns::WriteEeprom(bench.wire, image, nullptr, nullptr);
    EXPECT_FALSE(result.verified());
    EXPECT_EQ(result.mismatches, std::vector<std::size_t>{127});
    EXPECT_EQ(result.readBack[127], old[127]);
}

TEST(EepromTransfer, SilentUnitReadsAsZeroes) {
    OpenWire bench;
    bench.initUart();
    bench.unit.faults.silent = true;
    PatternImage image;
    image.fill(9);
    patterns::ReadEeprom(bench.wire, image, nullptr);
    EXPECT_EQ(image, PatternImage{});
}

}  // namespace
