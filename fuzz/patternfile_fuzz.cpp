// Loading any file leaves its first 128 bytes in the image and the rest of the image untouched.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "patterns/PatternFile.h"

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "patternfile_fuzz: %s\n", what);
        std::abort();
    }
}

// One file per process, reused for every input.
struct ScratchFile {
    std::string path;
    ScratchFile() {
        char name[] = "/tmp/patternfile_fuzz.XXXXXX";
        const int fd = ::mkstemp(name);
        require(fd >= 0, "cannot create the scratch file");
        ::close(fd);
        path = name;
    }
    ~ScratchFile() { ::unlink(path.c_str()); }
};

// Overwrites in place and cuts the rest off: truncating to nothing first makes ext4 flush the
// file on every close, which slows fuzzing to a crawl.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    require(fd >= 0, "cannot open the scratch file");
    require(::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size), "cannot write it");
    require(::ftruncate(fd, static_cast<off_t>(size)) == 0, "cannot cut it");
    require(::close(fd) == 0, "cannot close it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    writeFile(scratch.path, data, size);

    patterns::PatternImage before;
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = static_cast<std::uint8_t>(0xA5 ^ i ^ size);
    }
    patterns::PatternImage image = before;
    patterns::LoadPatternFile(scratch.path, image);

    for (std::size_t i = 0; i < image.size(); ++i) {
        require(image[i] == (i < size ? data[i] : before[i]), "image differs from the file");
    }
    return 0;
}
