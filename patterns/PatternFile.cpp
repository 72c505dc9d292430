#include "patterns/PatternFile.h"

#include "platform/os/BinaryFile.h"

namespace patterns {

void SavePatternFile(const std::string& path, const PatternImage& image) {
    auto file = platform::BinaryFile::create(path);
    file.write(image.data(), image.size());
    file.close();
}

void LoadPatternFile(const std::string& path, PatternImage& image) {
    auto file = platform::BinaryFile::openExisting(path);
    file.read(image.data(), image.size());
    file.close();
}

}  // namespace patterns
