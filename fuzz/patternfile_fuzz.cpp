// Loading any file leaves its first 128 bytes in the image and the rest of the image untouched.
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
const std::string& scratchPath() {
    static const std::string path = [] {
        char name[] = "/tmp/patternfile_fuzz.XXXXXX";
        const int fd = ::mkstemp(name);
        require(fd >= 0, "cannot create the scratch file");
        ::close(fd);
        std::atexit([] { ::unlink(scratchPath().c_str()); });
        return std::string(name);
    }();
    return path;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr, "cannot open the scratch file");
    require(std::fwrite(data, 1, size, file) == size, "cannot write the scratch file");
    require(std::fclose(file) == 0, "cannot close the scratch file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(scratchPath(), data, size);

    patterns::PatternImage before;
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = static_cast<std::uint8_t>(0xA5 ^ i ^ size);
    }
    patterns::PatternImage image = before;
    patterns::LoadPatternFile(scratchPath(), image);

    for (std::size_t i = 0; i < image.size(); ++i) {
        require(image[i] == (i < size ? data[i] : before[i]), "image differs from the file");
    }
    return 0;
}
