/*
 * Runs the text-to-integer conversion over two tables, one of texts it must turn into a given int
 * and one of texts it must refuse. Refusal means an EConvertError whose message quotes the input
 * unchanged.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/StrToInt.h"

using core::EConvertError;
using core::StrToInt;

namespace {

struct Accepted {
    const char* text;
    int value;
};

class StrToIntAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, ConvertsToTheValue) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
// minus applies. The long run of zeros shows that the value, not the digit count, decides
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntAccepts,
    testing::Values(Accepted{"0", 0}, Accepted{"  42", 42}, Accepted{"+7", 7}, Accepted{"-1", -1},
                    Accepted{"007", 7}, Accepted{"$1F", 31}, Accepted{"x1f", 31},
                    Accepted{"0x10", 16}, Accepted{" $aB", 171}, Accepted{"$7FFFFFFF", 2147483647},
                    Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", -2147483647 - 1},
                    Accepted{"00000000000000000000012", 12}));

class StrToIntRejects : public testing::TestWithParam<const char*> {};

TEST_P(StrToIntRejects, ThrowsWithTheOriginalTextQuoted) {
    const std::string text = GetParam();
    try {
        StrToInt(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const EConvertError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
}

// Leading spaces are skipped, but a tab or a trailing space is refused. "$80000000" is out of
// range and does not wrap to a negative number.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntRejects,
                         testing::Values("", " ", "+", "-", "+-1", "12 ", "1a", "1.0", "0x", "$",
                                         "x", "-$1", "+0x1", "X10", "0X10", "$G", "\t5",
                                         "2147483648", "-2147483649", "$80000000",
                                         "99999999999999999999", "$FFFFFFFFFFFFFFFFFFFF"));

}  // namespace
