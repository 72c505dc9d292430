/*
 * Moves a whole pattern image between memory and a named file or a standard stream, chosen by the
 * path "-". File errors are caught here and rethrown as Failure with the path in front; the
 * standard stream functions throw Failure themselves.
 */
#include "cli/PatternFileInput.h"

#include <algorithm>
#include <array>

#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/StandardStreams.h"
#include "patterns/PatternFile.h"
#include "platform/os/BinaryFile.h"

namespace cli {

patterns::PatternImage LoadWholePatternFile(const std::string& path) {
    // One byte more than fits, to tell a long file from an exact one.
    std::array<std::uint8_t, patterns::ImageSize + 1> bytes{};
    std::size_t length = 0;
    if (path == StandardStream) {
        length = ReadStandardInput(bytes.data(), bytes.size());
    } else {
        try {
            auto file = platform::BinaryFile::openForReading(path);
            length = file.read(bytes.data(), bytes.size());
            file.close();
        } catch (const core::EInOutError& error) {
            throw Failure(ExitFile, path + ": " + error.what());
        }
    }
    // A count of 129 means at least one byte too many and is reported as "more than", since the
    // real length is unknown; a count of 100 is reported as it is.
    if (length != patterns::ImageSize) {
        throw Failure(ExitFile,
                      (path == StandardStream ? std::string("standard input") : path) +
                          ": not a pattern file (" +
                          (length > patterns::ImageSize ? "more than"
                                                        : std::to_string(length) + " bytes, not") +
                          " 128 bytes)");
    }
    patterns::PatternImage image{};
    // Copies by the image's size, which leaves the spare byte behind.
    std::copy_n(bytes.begin(), image.size(), image.begin());
    return image;
}

void SaveWholePatternFile(const std::string& path, const patterns::PatternImage& image) {
    if (path == StandardStream) {
        WriteStandardOutput(image.data(), image.size());
        return;
    }
    try {
        patterns::SavePatternFile(path, image);
    } catch (const core::EInOutError& error) {
        throw Failure(ExitFile, path + ": " + error.what());
    }
}

}  // namespace cli
