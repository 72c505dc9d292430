/*
 * Checks that files are written, replaced, read and reported missing by names outside any ANSI
 * code page. The fixture makes a folder with such a name, and the tests pass UTF-8 paths to the
 * file classes while checking and cleaning up through the wide Windows calls.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "platform/os/BinaryFile.h"
#include "platform/os/BinaryFileReplacement.h"
#include "platform/os/WideText.h"

namespace {

// A folder of the test's own, with a name that no ANSI code page spells.
class WideFileName : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        // The process id keeps test runs at the same time out of each other's folder.
        folder = std::wstring(temp) + L"zentrova-\u0161ara-\u65e5\u672c-" +
                 std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    // RemoveDirectoryW takes only an empty folder, so the file goes first. Where none was created,
    // the delete merely fails.
    void TearDown() override {
        DeleteFileW(file.c_str());
        RemoveDirectoryW(folder.c_str());
    }
    // Also remembers the wide path for TearDown, which deletes only the last name asked for.
    std::string utf8(const std::wstring& name) {
        file = folder + L"\\" + name;
        return platform::Narrow(file);
    }

    std::wstring folder;
    std::wstring file;
};

TEST_F(WideFileName, APatternFileIsWrittenReplacedAndReadByItsUnicodeName) {
    const std::string path = utf8(L"uzorak-\u010d\u0107\u017e.bin");
    const std::vector<std::uint8_t> first{1, 2, 3, '\n'}, second{9, 8, 7, 6, 5};
    // The first round creates the file, the second replaces an existing one.
    for (const auto& content : {first, second}) {
        platform::BinaryFileReplacement replacement(path);
        replacement.write(content.data(), content.size());
        replacement.commit();
    }
    // Stored under the wide name, not a code page's guess at it.
    EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);

    platform::BinaryFile read = platform::BinaryFile::openForReading(path);
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(read.read(buffer, sizeof buffer), second.size());
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + second.size()), second);
}

TEST_F(WideFileName, AMissingOneIsStillFileNotFound) {
    try {
        platform::BinaryFile::openForReading(utf8(L"nema-\u0111.bin"));
        FAIL() << "opened";
    } catch (const core::EInOutError& error) {
        // 2 is the system's own ERROR_FILE_NOT_FOUND.
        EXPECT_EQ(error.errorCode(), 2);
        EXPECT_STREQ(error.what(), "File not found");
    }
}

}  // namespace
