/*
 * Moves a pattern file through standard input or output and turns failed calls into Failure.
 */
#include "cli/StandardStreams.h"

#include <cerrno>
#include <cstring>

#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "platform/os/FileCalls.h"

namespace cli {

std::size_t ReadStandardInput(std::uint8_t* data, std::size_t size) {
    const std::ptrdiff_t length =
        platform::files::readFully(platform::files::standardInput(), data, size);
    if (length < 0) {
        throw Failure(ExitFile, std::string("standard input: ") + std::strerror(errno));
    }
    // Input that ends early is no error here: 100 bytes piped into a 128-byte buffer return 100.
    return static_cast<std::size_t>(length);
}

void WriteStandardOutput(const std::uint8_t* data, std::size_t size) {
    const std::ptrdiff_t written =
        platform::files::writeFully(platform::files::standardOutput(), data, size);
    // A short write fails too, or a truncated file would pass for whole.
    if (written < 0 || static_cast<std::size_t>(written) < size) {
        throw Failure(ExitFile, std::string("standard output: ") + std::strerror(errno));
    }
}

}  // namespace cli
