/*
 * Checks a table of paths against the text after the last slash, backslash or colon.
 */
#include <gtest/gtest.h>

#include "patterns/FileNameDisplay.h"

namespace {

TEST(DisplayedFileName, IsTheNameAfterTheLastSeparator) {
    // A path that ends in a separator gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/op/patterns/show.bin", "show.bin"},
        {"C:\\Laser\\show.bin", "show.bin"},
        {"A:show.bin", "show.bin"},
        {"/mnt/c:\\odd/x.bin", "x.bin"},
        {"show.bin", "show.bin"},
        {"/home/op/", ""},
        {"", ""},
    };
    for (const auto& [path, shown] : cases) {
        EXPECT_EQ(patterns::DisplayedFileName(path), shown) << path;
    }
}

}  // namespace
