/*
 * Moves the pattern image to and from disk and words the result of a load. Both directions work on
 * an intermediate copy, a replacement file or a local array, and touch the destination last.
 */
#include "patterns/PatternFile.h"

#include <algorithm>

#include "platform/os/BinaryFile.h"
#include "platform/os/BinaryFileReplacement.h"

namespace patterns {

void SavePatternFile(const std::string& path, const PatternImage& image) {
    platform::BinaryFileReplacement file(path);
    file.write(image.data(), image.size());
    // Without this call the destructor removes the new file and the old one stays.
    file.commit();
}

LoadedLength LoadPatternFile(const std::string& path, PatternImage& image) {
    auto file = platform::BinaryFile::openForReading(path);
    PatternImage read{};
    LoadedLength length;
    length.loaded = file.read(read.data(), read.size());
    std::uint8_t beyond = 0;
    // The extra byte is tried only after a full 128, to tell an exact file from a longer one.
    length.longer = length.loaded == read.size() && file.read(&beyond, 1) == 1;
    file.close();
    std::copy_n(read.begin(), length.loaded, image.begin());
    return length;
}

std::string LoadedLengthText(const LoadedLength& length) {
    if (length.longer) {
        return "loaded the first " + std::to_string(ImageSize) + " bytes of a longer file";
    }
    if (length.loaded == ImageSize) {
        return {};
    }
    // With 127 bytes loaded only byte 127 is kept, so a single number replaces the range.
    const std::string kept = length.loaded + 1 == ImageSize ? std::to_string(length.loaded)
                                                            : std::to_string(length.loaded) + "-" +
                                                                  std::to_string(ImageSize - 1);
    return "loaded " + std::to_string(length.loaded) + " of " + std::to_string(ImageSize) +
           " bytes; " + kept + " kept";
}

}  // namespace patterns
