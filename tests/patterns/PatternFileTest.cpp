#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <numeric>

#include "patterns/PatternFile.h"
#include "platform/os/BinaryFile.h"
#include "tests/support/TempDir.h"

namespace {

using patterns::PatternImage;

PatternImage countingImage() {
    PatternImage image;
    std::iota(image.begin(), image.end(), std::uint8_t{100});
    return image;
}

TEST(PatternFile, SaveThenLoadGivesTheSameBytesAndExactly128OfThem) {
    TempDir dir;
    const PatternImage saved = countingImage();
    patterns::SavePatternFile(dir.file("p.bin"), saved);
    EXPECT_EQ(TempDir::read(dir.file("p.bin")),
              std::vector<std::uint8_t>(saved.begin(), saved.end()));
    PatternImage loaded{};
    patterns::LoadPatternFile(dir.file("p.bin"), loaded);
    EXPECT_EQ(loaded, saved);
}

TEST(PatternFile, SaveReplacesALongerFile) {
    TempDir dir;
    const std::string path = dir.write("p.bin", std::vector<std::uint8_t>(500, 0xEE));
    patterns::SavePatternFile(path, PatternImage{});
    EXPECT_EQ(TempDir::read(path), std::vector<std::uint8_t>(128, 0));
}

TEST(PatternFile, LoadReplacesOnlyWhatTheFileHolds) {
    struct Case {
        std::size_t length;
        std::size_t replaced;
    };
    for (const Case c :
         {Case{0, 0}, Case{10, 10}, Case{127, 127}, Case{128, 128}, Case{200, 128}}) {
        TempDir dir;
        std::vector<std::uint8_t> bytes(c.length);
        std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
        PatternImage image;
        image.fill(0x55);
        patterns::LoadPatternFile(dir.write("p.bin", bytes), image);
        for (std::size_t i = 0; i < image.size(); ++i) {
            ASSERT_EQ(image[i], i < c.replaced ? bytes[i] : 0x55) << c.length << " @" << i;
        }
    }
}

struct ErrorCase {
    const char* name;
    std::string path;
    int code;
    const char* message;
};

class LoadError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LoadError, RaisesTheFileErrorAndKeepsTheImage) {
    PatternImage sevens;
    sevens.fill(7);
    PatternImage image = sevens;
    try {
        patterns::LoadPatternFile(GetParam().path, image);
        FAIL() << "no error";
    } catch (const platform::EInOutError& error) {
        EXPECT_EQ(error.errorCode(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(image, sevens);
}

INSTANTIATE_TEST_SUITE_P(
    PatternFile, LoadError,
    ::testing::Values(ErrorCase{"Missing", "/tmp/zentrova-no-such-dir/p.bin", 2, "File not found"},
                      ErrorCase{"ReadOnly", ReadOnlyFile, 5, "File access denied"},
                      ErrorCase{"Folder", "/tmp", 5, "File access denied"},
                      ErrorCase{"BelowAFile", "/etc/hostname/p.bin", 3, "Invalid filename"},
                      ErrorCase{"NameTooLong", "/tmp/" + std::string(300, 'n'), 3,
                                "Invalid filename"}),
    [](const auto& info) { return std::string(info.param.name); });

class SaveError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SaveError, RaisesTheFileError) {
    try {
        patterns::SavePatternFile(GetParam().path, PatternImage{});
        FAIL() << "no error";
    } catch (const platform::EInOutError& error) {
        EXPECT_EQ(error.errorCode(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PatternFile, SaveError,
    ::testing::Values(ErrorCase{"MissingFolder", "/tmp/zentrova-no-such-dir/p.bin", 2,
                                "File not found"},
                      ErrorCase{"ReadOnly", ReadOnlyFile, 5, "File access denied"},
                      ErrorCase{"FullDevice", "/dev/full", 28, "I/O error 28"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PatternFile, AShortWriteIsAnErrorNotASuccess) {
    // With a file size limit of 100 bytes the system stores 100 of the 128 and says so only by
    // the count; the rest then fails with EFBIG.
    TempDir dir;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string message;
    try {
        patterns::SavePatternFile(dir.file("p.bin"), countingImage());
    } catch (const platform::EInOutError& error) {
        message = error.what();
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(message, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(TempDir::read(dir.file("p.bin")).size(), 100u);
}

TEST(FileError, OtherSystemErrorsCarryTheirNumber) {
    const platform::EInOutError error = platform::fileError(EIO);
    EXPECT_EQ(error.errorCode(), EIO);
    EXPECT_STREQ(error.what(), "I/O error 5");
}

}  // namespace
