#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>

#include "patterns/PatternFile.h"
#include "platform/os/BinaryFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {

using patterns::PatternImage;

// Runs from 100 to 227, so it fits a byte without wrapping, and no value is repeated or zero: a
// shifted or unwritten byte shows.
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
    // If the save did not cut the file to its new length, 372 bytes of 0xEE would remain after the
    // image.
    const std::string path = dir.write("p.bin", std::vector<std::uint8_t>(500, 0xEE));
    patterns::SavePatternFile(path, PatternImage{});
    EXPECT_EQ(TempDir::read(path), std::vector<std::uint8_t>(128, 0));
}

TEST(PatternFile, LoadReplacesOnlyWhatTheFileHoldsAndSaysHowMuchThatWas) {
    struct Case {
        std::size_t length;
        std::size_t replaced;
        const char* note;
    };
    // The lengths sit on both sides of 128. With 127 bytes a single address is kept, and the note
    // names it alone instead of as a range; a file of exactly 128 gives no note.
    for (const Case c : {Case{0, 0, "loaded 0 of 128 bytes; 0-127 kept"},
                         Case{10, 10, "loaded 10 of 128 bytes; 10-127 kept"},
                         Case{127, 127, "loaded 127 of 128 bytes; 127 kept"}, Case{128, 128, ""},
                         Case{129, 128, "loaded the first 128 bytes of a longer file"},
                         Case{200, 128, "loaded the first 128 bytes of a longer file"}}) {
        TempDir dir;
        std::vector<std::uint8_t> bytes(c.length);
        std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
        PatternImage image;
        // The fill marks the bytes that the load must leave alone: with a file of 10 bytes,
        // image[9] becomes 10 and image[10] stays 0x55.
        image.fill(0x55);
        const patterns::LoadedLength length =
            patterns::LoadPatternFile(dir.write("p.bin", bytes), image);
        EXPECT_EQ(length.loaded, c.replaced) << c.length;
        EXPECT_EQ(length.longer, c.length > 128) << c.length;
        EXPECT_EQ(patterns::LoadedLengthText(length), c.note) << c.length;
        for (std::size_t i = 0; i < image.size(); ++i) {
            ASSERT_EQ(image[i], i < c.replaced ? bytes[i] : 0x55) << c.length << " @" << i;
        }
    }
}

// Backups are kept write-protected, on locked cards and read-only shares; the user who loads one
// may not write it. Run as such a user: root may write any file.
TEST(PatternFile, AWriteProtectedFileLoads) {
    TempDir dir;
    const PatternImage saved = countingImage();
    const std::string path = dir.write("backup.bin", {saved.begin(), saved.end()});
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Another user needs search permission on the folder to reach the file at all; without it the
    // load would fail for a reason that is not under test.
    ASSERT_EQ(chmod(dir.file("").c_str(), 0755), 0);
    const std::optional<std::string> loaded = runUnprivileged([&] {
        PatternImage image{};
        try {
            patterns::LoadPatternFile(path, image);
        } catch (const core::EInOutError& error) {
            // An error travels back as its text, so a failed load shows up below as a readable
            // difference from the expected bytes.
            return std::string(error.what());
        }
        return std::string(image.begin(), image.end());
    });
    if (!loaded) {
        GTEST_SKIP() << "this machine does not let the test give up root";
    }
    EXPECT_EQ(*loaded, std::string(saved.begin(), saved.end()));
}

// Shared by the load and the save suite. The name becomes part of the test's name, for which
// GoogleTest takes only letters, digits and underscores.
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
        // FAIL also leaves the test, so the comparison of the image at the end is reached only
        // after the expected kind of error.
        FAIL() << "no error";
    } catch (const core::EInOutError& error) {
        EXPECT_EQ(error.errorCode(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(image, sevens);
}

// On Linux EIO is 5, the same number as the code for denied access, so only the message tells
// these cases apart. Reading /proc/self/mem from its start fails because nothing is mapped at
// address 0. The name of 300 characters exceeds the 255 that common Linux file systems allow.
INSTANTIATE_TEST_SUITE_P(
    PatternFile, LoadError,
    ::testing::Values(ErrorCase{"Missing", "/tmp/zentrova-no-such-dir/p.bin", 2, "File not found"},
                      ErrorCase{"Folder", "/tmp", 5, "File access denied"},
                      ErrorCase{"Device", "/dev/zero", 5, "File access denied"},
                      ErrorCase{"ReadFails", "/proc/self/mem", EIO, "I/O error 5"},
                      ErrorCase{"BelowAFile", "/etc/hostname/p.bin", 3, "Invalid filename"},
                      ErrorCase{"NameTooLong", "/tmp/" + std::string(300, 'n'), 3,
                                "Invalid filename"}),
    [](const auto& info) { return std::string(info.param.name); });

class SaveError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SaveError, RaisesTheFileError) {
    try {
        patterns::SavePatternFile(GetParam().path, PatternImage{});
        FAIL() << "no error";
    } catch (const core::EInOutError& error) {
        EXPECT_EQ(error.errorCode(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// A missing folder gives code 2, while a path that runs through a regular file gives code 3.
INSTANTIATE_TEST_SUITE_P(
    PatternFile, SaveError,
    ::testing::Values(ErrorCase{"MissingFolder", "/tmp/zentrova-no-such-dir/p.bin", 2,
                                "File not found"},
                      ErrorCase{"ReadOnly", ReadOnlyFile, 5, "File access denied"},
                      ErrorCase{"BelowAFile", "/etc/hostname/p.bin", 3, "Invalid filename"}),
    [](const auto& info) { return std::string(info.param.name); });

// For a path that ends in a slash, parent_path drops just the slash: /tmp/x/ becomes /tmp/x.
std::string folderOf(const TempDir& dir) {
    return std::filesystem::path(dir.file("")).parent_path().string();
}

// Lists whatever the folder holds, so a temporary file left by a save would appear. The iterator
// has no fixed order, hence the sort.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : " ") + name;
    }
    return text;
}

// Runs `body` in a child process, which may change what this one must keep (its mount
// namespace, its user), and returns what the body reported.
std::string inChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        // The child keeps only the end it writes to.
        close(pipeEnds[0]);
        const std::string report = body();
        const ssize_t written = write(pipeEnds[1], report.data(), report.size());
        // _exit ends the child without running the exit handlers and stream flushes that it
        // inherited from the test process.
        _exit(written == ssize_t(report.size()) ? 0 : 1);
    }
    // While the parent holds a write end open, its read loop would never see the end of the data.
    close(pipeEnds[1]);
    std::string report;
    char chunk[256];
    // The pipe is drained before waitpid: a child blocked on a full pipe would never exit, and
    // each side would wait for the other.
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        report.append(chunk, std::size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return report;
}

// Call it straight after the system call that failed, while errno still belongs to that call.
// Callers recognise the prefix and skip the test instead of failing it.
std::string skipped(const char* what) {
    return std::string("skip: ") + what + ": " + std::strerror(errno);
}

// The value 0x3C is 60, which countingImage() never contains, so even one overwritten byte counts
// as a change.
const std::vector<std::uint8_t> GoodBytes(128, 0x3C);

// Saves a new image over a good p.bin in `folder` once `hinder` has run, and tells what came of
// it: the error, whether the old bytes are still there, what the folder holds.
std::string saveOverAGoodFile(const std::string& folder,
                              const std::function<std::string()>& hinder) {
    const std::string path = folder + "/p.bin";
    {
        // The block closes the stream, so the bytes are in the file before the hindrance takes
        // effect.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(GoodBytes.data()),
                  std::streamsize(GoodBytes.size()));
    }
    // An empty string means that the hindrance is in place. Any other text is handed back
    // unchanged and no save is tried.
    if (std::string refused = hinder(); !refused.empty()) {
        return refused;
    }
    std::string outcome = "saved";
    try {
        patterns::SavePatternFile(path, countingImage());
    } catch (const core::EInOutError& error) {
        outcome = error.what();
    }
    // Three parts in fixed order, such as "I/O error 28 | old bytes kept | filler p.bin". The
    // folder is read here, in the same process as the save, because a mount made by the child is
    // visible only there.
    return outcome + " | " + (TempDir::read(path) == GoodBytes ? "old bytes kept" : "changed") +
           " | " + joined(namesIn(folder));
}

TEST(PatternFile, ASaveCutShortByTheFileSizeLimitKeepsTheOldFile) {
    // With a file size limit of 64 bytes the system stores 64 of the 128 and says so only by
    // the count; the rest then fails with EFBIG.
    TempDir dir;
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    const std::string report = saveOverAGoodFile(folderOf(dir), [&] {
        rlimit limited = previous;
        // Only the soft limit is lowered, so the process may raise it again afterwards without
        // privileges.
        limited.rlim_cur = 64;
        return setrlimit(RLIMIT_FSIZE, &limited) == 0 ? "" : skipped("setrlimit");
    });
    // The limit holds for the whole test process, so it is lifted before anything else writes a
    // file.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    // EFBIG is 27 on Linux. The lone p.bin shows that no partly written file stays behind.
    EXPECT_EQ(report, "I/O error 27 | old bytes kept | p.bin");
}

TEST(PatternFile, ASaveOnAFullDiskKeepsTheOldFile) {
    TempDir dir;
    const std::string folder = folderOf(dir);
    const std::string report = inChild([&] {
        return saveOverAGoodFile(folder, [&]() -> std::string {
            // The new mount namespace belongs to the child and goes away with it, so the small
            // disk needs no unmounting. Creating one takes privileges, hence the skip.
            if (unshare(CLONE_NEWNS) != 0) {
                return skipped("unshare");
            }
            // Without this, a shared mount tree would pass the tmpfs on to the parent's namespace.
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                return skipped("private mounts");
            }
            // Room for the good file's one page and a filler that takes the rest.
            if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
                return skipped("tmpfs");
            }
            // The new mount hides the p.bin written earlier, so the good file is made again inside
            // it. The temporary stream closes at the end of this statement, before the filler
            // claims the remaining space.
            std::ofstream(folder + "/p.bin", std::ios::binary)
                .write(reinterpret_cast<const char*>(GoodBytes.data()),
                       std::streamsize(GoodBytes.size()));
            const int filler = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            const std::vector<char> page(4096);
            // Writes until the system refuses another page, which leaves no free page for a save.
            while (write(filler, page.data(), page.size()) > 0) {
            }
            close(filler);
            return "";
        });
    });
    if (report.starts_with("skip: ")) {
        GTEST_SKIP() << report;
    }
    // ENOSPC is 28 on Linux.
    EXPECT_EQ(report, "I/O error 28 | old bytes kept | filler p.bin");
}

TEST(PatternFile, AReadOnlyFileIsNotReplacedInAWritableFolder) {
    // Root may write any file, so the save runs as nobody.
    TempDir dir;
    const std::string folder = folderOf(dir);
    const std::string report = inChild([&] {
        return saveOverAGoodFile(folder, [&]() -> std::string {
            // The folder is opened to everyone so that the file's own mode is the only obstacle.
            // In such a folder a rename could replace the file despite its mode, and that is what
            // must not happen.
            chmod(folder.c_str(), 0777);
            chmod((folder + "/p.bin").c_str(), 0444);
            // The group goes first: once the user is given up, the process may no longer change
            // its group. Without root nothing is dropped, since mode 0444 already binds an
            // ordinary owner.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                return skipped("nobody");
            }
            return "";
        });
    });
    if (report.starts_with("skip: ")) {
        GTEST_SKIP() << report;
    }
    EXPECT_EQ(report, "File access denied | old bytes kept | p.bin");
}

// Root's file, writable by all, saved over by nobody: in an open folder the new file takes its
// place with its permissions (no one but root may keep its owner), in a sticky folder such as
// /tmp the system refuses to put it there and nothing is left behind.
struct OtherUsersFile {
    mode_t folderMode;
    const char* report;
};

class AnotherUsersFile : public testing::TestWithParam<OtherUsersFile> {};

TEST_P(AnotherUsersFile, IsReplacedOnlyWhereTheFolderAllowsIt) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give the file to another user than the one saving it";
    }
    TempDir dir;
    const std::string folder = folderOf(dir);
    const std::string report = inChild([&] {
        std::string outcome = saveOverAGoodFile(folder, [&]() -> std::string {
            chmod(folder.c_str(), GetParam().folderMode);
            chmod((folder + "/p.bin").c_str(), 0666);
            if (!becomeUnprivileged()) {
                return skipped("nobody");
            }
            return "";
        });
        struct stat status {};
        stat((folder + "/p.bin").c_str(), &status);
        char owner[64];
        std::snprintf(owner, sizeof owner, " | uid %u mode %04o", unsigned(status.st_uid),
                      unsigned(status.st_mode & 07777));
        return outcome + owner;
    });
    if (report.starts_with("skip: ")) {
        GTEST_SKIP() << report;
    }
    EXPECT_EQ(report, GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    PatternFile, AnotherUsersFile,
    testing::Values(OtherUsersFile{0777, "saved | changed | p.bin | uid 65534 mode 0666"},
                    OtherUsersFile{
                        01777, "File access denied | old bytes kept | p.bin | uid 0 mode 0666"}));

TEST(PatternFile, ANameTheFolderCannotHoldLeavesNothingBehind) {
    TempDir dir;
    try {
        patterns::SavePatternFile(dir.file(std::string(300, 'n')), countingImage());
        FAIL() << "no error";
    } catch (const core::EInOutError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
    // The folder is empty, so the failed save left no temporary file either.
    EXPECT_EQ(namesIn(folderOf(dir)), std::vector<std::string>{});
}

// The maker returns false when the system refuses, with errno telling why.
struct SpecialFile {
    const char* name;
    std::function<bool(const std::string& path)> make;
};

// Opening a fifo for reading normally waits until a writer appears, so a load that opened it
// plainly would hang here. The device node needs privileges and may not be made on every machine.
const SpecialFile SpecialFiles[] = {
    {"fifo.bin", [](const std::string& path) { return mkfifo(path.c_str(), 0666) == 0; }},
    {"folder.bin", [](const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }},
    // A node of /dev/zero's own device, so that nothing can happen to the real one.
    {"zero.bin",
     [](const std::string& path) {
         return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
     }},
    {"socket.bin",
     [](const std::string& path) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         // Closing the descriptor does not remove the bound name, so the path stays a socket in
         // the folder.
         close(fd);
         return bound;
     }},
};

TEST(PatternFile, SpecialFilesAreRefusedWithoutWaitingAndKept) {
    for (const SpecialFile& special : SpecialFiles) {
        SCOPED_TRACE(special.name);
        TempDir dir;
        const std::string path = dir.file(special.name);
        if (!special.make(path)) {
            // A kind that cannot be made is reported and passed over, so the others are still
            // tested.
            std::printf("%s not made here: %s\n", special.name, std::strerror(errno));
            continue;
        }
        // lstat records the node itself before either attempt, for comparison afterwards.
        struct stat made {};
        lstat(path.c_str(), &made);

        PatternImage image;
        image.fill(7);
        const PatternImage sevens = image;
        // The load comes first, then the save, on the same node. A wrongly successful attempt is
        // recorded without ending the loop.
        for (const bool save : {false, true}) {
            try {
                if (save) {
                    patterns::SavePatternFile(path, countingImage());
                } else {
                    patterns::LoadPatternFile(path, image);
                }
                ADD_FAILURE() << (save ? "saved" : "loaded");
            } catch (const core::EInOutError& error) {
                EXPECT_EQ(error.errorCode(), 5);
                EXPECT_STREQ(error.what(), "File access denied");
            }
        }
        EXPECT_EQ(image, sevens);
        struct stat after {};
        lstat(path.c_str(), &after);
        EXPECT_EQ(after.st_mode, made.st_mode);
        // An unchanged inode shows that the node was not swapped for a new file under the same
        // name.
        EXPECT_EQ(after.st_ino, made.st_ino);
        EXPECT_EQ(namesIn(folderOf(dir)), std::vector<std::string>{special.name});
    }
}

TEST(PatternFile, SaveThroughASymlinkReplacesTheFileItNames) {
    TempDir dir;
    dir.write("real.bin", GoodBytes);
    // The relative targets are resolved from the folder of the link, not from the working
    // directory.
    std::filesystem::create_symlink("real.bin", dir.file("link.bin"));
    std::filesystem::create_symlink("made.bin", dir.file("dangling.bin"));
    const PatternImage image = countingImage();
    const std::vector<std::uint8_t> bytes(image.begin(), image.end());

    patterns::SavePatternFile(dir.file("link.bin"), image);
    // The target does not exist yet: the save must create made.bin and leave the link in place.
    patterns::SavePatternFile(dir.file("dangling.bin"), image);

    EXPECT_EQ(TempDir::read(dir.file("real.bin")), bytes);
    EXPECT_EQ(TempDir::read(dir.file("made.bin")), bytes);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.bin")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.bin")));
    EXPECT_EQ(namesIn(folderOf(dir)),
              (std::vector<std::string>{"dangling.bin", "link.bin", "made.bin", "real.bin"}));
    PatternImage loaded{};
    patterns::LoadPatternFile(dir.file("link.bin"), loaded);
    EXPECT_EQ(loaded, image);
}

TEST(PatternFile, SaveKeepsTheOwnerAndPermissionsOfTheFileItReplaces) {
    TempDir dir;
    const std::string old = dir.write("old.bin", GoodBytes);
    chmod(old.c_str(), 0640);
    // Only root may give a file away. For other users the file keeps its own owner, and the
    // comparison still holds.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(old.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    stat(old.c_str(), &before);
    patterns::SavePatternFile(old, countingImage());
    patterns::SavePatternFile(dir.file("new.bin"), countingImage());

    struct stat after {};
    stat(old.c_str(), &after);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // The mask can be read only by setting it, so it is put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat created {};
    stat(dir.file("new.bin").c_str(), &created);
    // A new file gets the usual mode: with a mask of 022 that is 0644.
    EXPECT_EQ(created.st_mode, S_IFREG | (0666 & ~mask));
}

TEST(FileError, OtherSystemErrorsCarryTheirNumber) {
    const core::EInOutError error = platform::fileError(EIO);
    EXPECT_EQ(error.errorCode(), EIO);
    EXPECT_STREQ(error.what(), "I/O error 5");
}

}  // namespace
