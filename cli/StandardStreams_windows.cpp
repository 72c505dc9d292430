/*
 * Moves bytes between a buffer and standard input or output through the C runtime's descriptors.
 * Both functions set their descriptor to binary before the first byte and then loop, because one
 * call may move less than asked.
 */
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/StandardStreams.h"

namespace cli {

namespace {

// The descriptor numbers the C runtime gives these streams.
constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;

}  // namespace

// Binary, or the C runtime would turn a 0x0A byte into two and stop reading at 0x1A.
std::size_t ReadStandardInput(std::uint8_t* data, std::size_t size) {
    ::_setmode(StandardInput, _O_BINARY);
    std::size_t length = 0;
    while (length < size) {
        const int n = ::_read(StandardInput, data + length, static_cast<unsigned>(size - length));
        if (n < 0) {
            throw Failure(ExitFile, std::string("standard input: ") + std::strerror(errno));
        }
        // End of input, which leaves a short count for the caller.
        if (n == 0) {
            break;
        }
        length += static_cast<std::size_t>(n);
    }
    return length;
}

void WriteStandardOutput(const std::uint8_t* data, std::size_t size) {
    ::_setmode(StandardOutput, _O_BINARY);
    std::size_t written = 0;
    while (written < size) {
        const int n =
            ::_write(StandardOutput, data + written, static_cast<unsigned>(size - written));
        // Zero counts as a failure too, or the loop could go on without moving a byte.
        if (n <= 0) {
            throw Failure(ExitFile, std::string("standard output: ") + std::strerror(errno));
        }
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace cli
