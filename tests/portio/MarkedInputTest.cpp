/*
 * Checks the decoder for serial input in which 0xFF introduces a mark: it turns raw bytes into
 * data bytes, each with its line-status error bits. An unfinished mark stays in the MarkedInput
 * object between calls, so the tests feed the same bytes in one read, split at every position and
 * one at a time. They also check how many raw bytes fit a given room and that a reset drops the
 * unfinished mark.
 */
#include "platform/portio/MarkedInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "device/Uart16550Registers.h"

namespace platform {

// Lies in the namespace of the printed type, where GoogleTest finds it by argument-dependent
// lookup. The widening to int prints numbers instead of characters.
void PrintTo(const MarkedInput::Byte& byte, std::ostream* out) {
    *out << std::hex << int{byte.value} << '/' << int{byte.errors};
}

}  // namespace platform

namespace {

using platform::MarkedInput;
using Byte = MarkedInput::Byte;
using Raw = std::vector<std::uint8_t>;
using Decoded = std::vector<Byte>;
using namespace device::uart;

// Decodes `raw` with out room for every byte it may give.
Decoded decode(MarkedInput& marks, const Raw& raw, bool parity) {
    // One place more than the raw bytes: a 0xFF held from the call before can come out together
    // with this call's first byte. With 0xFF held, the single byte 0x42 gives two.
    Decoded out(raw.size() + 1);
    out.resize(marks.decode(raw, parity, out));
    return out;
}

struct MarkCase {
    const char* name;
    Raw raw;
    bool parity;
    Decoded expected;
};

void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.name;
}

class MarkedInputTest : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkedInputTest, DecodesInOneRead) {
    MarkedInput marks;
    EXPECT_EQ(decode(marks, GetParam().raw, GetParam().parity), GetParam().expected);
}

// Whatever a read ends on, what came out so far is a start of the whole, and the next read
// gives the rest.
TEST_P(MarkedInputTest, DecodesTheSameWhereverAReadEnds) {
    const Raw& raw = GetParam().raw;
    // Both ends are included, so an empty read before and after the whole input must change
    // nothing.
    for (std::size_t cut = 0; cut <= raw.size(); ++cut) {
        SCOPED_TRACE(cut);
        MarkedInput marks;
        Decoded got = decode(marks, Raw(raw.begin(), raw.begin() + cut), GetParam().parity);
        // Must stop the test on failure, since the comparison below reads as many expected bytes
        // as `got` has.
        ASSERT_LE(got.size(), GetParam().expected.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), GetParam().expected.begin()));
        const Decoded rest = decode(marks, Raw(raw.begin() + cut, raw.end()), GetParam().parity);
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_EQ(got, GetParam().expected);
    }
    // One byte for each read spreads a three-byte mark over three calls.
    MarkedInput marks;
    Decoded got;
    for (const std::uint8_t byte : raw) {
        const Decoded one = decode(marks, {byte}, GetParam().parity);
        got.insert(got.end(), one.begin(), one.end());
    }
    EXPECT_EQ(got, GetParam().expected);
}

// The parity flag alone decides how 0xFF 0x00 0x41 reads: 0x41 with a parity error if set, with a
// framing error if not. "Mixed" splits as 41, FF FF, FF 00 42, FF FF, FF 00 00, 43 and so gives
// six bytes from twelve.
INSTANTIATE_TEST_SUITE_P(
    MarkedInput, MarkedInputTest,
    testing::Values(
        MarkCase{"PlainData", {0x41, 0x00, 0x7F}, false, {{0x41, 0}, {0x00, 0}, {0x7F, 0}}},
        MarkCase{"DoubledFFIsOneDataByte", {0xFF, 0xFF}, false, {{0xFF, 0}}},
        MarkCase{"FramingErrorWithoutParity", {0xFF, 0x00, 0x41}, false, {{0x41, LsrFramingError}}},
        MarkCase{"ParityErrorWithParity", {0xFF, 0x00, 0x41}, true, {{0x41, LsrParityError}}},
        MarkCase{"Break", {0xFF, 0x00, 0x00}, false, {{0x00, LsrBreak}}},
        MarkCase{"FFWithAnError", {0xFF, 0x00, 0xFF}, false, {{0xFF, LsrFramingError}}},
        MarkCase{"ALoneFFFromADriverThatDoesNotMark", {0xFF, 0x41}, false, {{0xFF, 0}, {0x41, 0}}},
        MarkCase{"Mixed",
                 {0x41, 0xFF, 0xFF, 0xFF, 0x00, 0x42, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x43},
                 false,
                 {{0x41, 0},
                  {0xFF, 0},
                  {0x42, LsrFramingError},
                  {0xFF, 0},
                  {0x00, LsrBreak},
                  {0x43, 0}}}));

TEST(MarkedInput, AFFKeptFromTheReadBeforeTakesOnePlaceOfTheRoom) {
    MarkedInput marks;
    EXPECT_EQ(marks.rawRoom(16), 16u);
    EXPECT_TRUE(decode(marks, {0x41, 0xFF}, false) == (Decoded{{0x41, 0}}));
    // The held 0xFF claims one place, so 16 places take 15 raw bytes, and no room at all stays 0
    // instead of wrapping round.
    EXPECT_EQ(marks.rawRoom(16), 15u);
    EXPECT_EQ(marks.rawRoom(1), 0u);
    EXPECT_EQ(marks.rawRoom(0), 0u);
    Decoded out(2);
    out.resize(marks.decode(Raw{0x42}, false, out));
    EXPECT_EQ(out, (Decoded{{0xFF, 0}, {0x42, 0}}));
    // Inside an error mark the next byte gives one at most.
    decode(marks, {0xFF, 0x00}, false);
    EXPECT_EQ(marks.rawRoom(1), 1u);
}

// Without the reset, 0xFF followed by 0x00 0x41 would give one 0x41 with a framing error, and 0xFF
// 0x00 followed by them a break and then 0x41.
TEST(MarkedInput, AResetForgetsAMarkBegun) {
    for (const Raw& begun : {Raw{0xFF}, Raw{0xFF, 0x00}}) {
        MarkedInput marks;
        EXPECT_TRUE(decode(marks, begun, false).empty());
        marks.reset();
        EXPECT_EQ(decode(marks, {0x00, 0x41}, false), (Decoded{{0x00, 0}, {0x41, 0}}));
    }
}

}  // namespace
