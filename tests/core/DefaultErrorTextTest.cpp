/*
 * Checks, case by case, whether a message gets a full stop added. The decision rests on the last
 * character alone.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"

namespace {

struct Case {
    std::string message;
    std::string shown;
};

class DefaultErrorText : public testing::TestWithParam<Case> {};

TEST_P(DefaultErrorText, AddsAFullStopOnlyAfterCharactersSortingAfterIt) {
    EXPECT_EQ(core::DefaultErrorText(GetParam().message), GetParam().shown);
}

// A space (0x20), '!' (0x21) and '-' (0x2D) sort before '.' (0x2E), so nothing is added, while '/'
// (0x2F) gets the stop. The final UTF-8 byte 0xA9 must compare as unsigned.
INSTANTIATE_TEST_SUITE_P(Messages, DefaultErrorText,
                         testing::Values(Case{"'abc' is not a valid integer value",
                                              "'abc' is not a valid integer value."},
                                         Case{"File not found", "File not found."},
                                         Case{"code 5", "code 5."}, Case{"x/", "x/."},
                                         Case{"caf\xC3\xA9", "caf\xC3\xA9."}, Case{"x.", "x."},
                                         Case{"text ", "text "}, Case{"really!", "really!"},
                                         Case{"a-", "a-"}, Case{"", ""}));

}  // namespace
