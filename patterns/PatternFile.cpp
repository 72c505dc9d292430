#include "patterns/PatternFile.h"

#include <algorithm>

#include "platform/os/BinaryFile.h"
#include "platform/os/BinaryFileReplacement.h"

namespace patterns {

void SavePatternFile(const std::string& path, const PatternImage& image) {
    platform::BinaryFileReplacement file(path);
    file.write(image.data(), image.size());
    file.commit();
}

void LoadPatternFile(const std::string& path, PatternImage& image) {
    auto file = platform::BinaryFile::openExisting(path);
    PatternImage read{};
    const std::size_t length = file.read(read.data(), read.size());
    file.close();
    std::copy_n(read.begin(), length, image.begin());
}

}  // namespace patterns
