/*
 * Moves bytes between a buffer and standard input or output with the raw system calls, looping
 * until the count is met.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/StandardStreams.h"

namespace cli {

std::size_t ReadStandardInput(std::uint8_t* data, std::size_t size) {
    std::size_t length = 0;
    while (length < size) {
        // A pipe can hand over less than asked, so each round continues behind what has come.
        const ssize_t n = ::read(STDIN_FILENO, data + length, size - length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw Failure(ExitFile, std::string("standard input: ") + std::strerror(errno));
        }
        // End of input: the caller sees it as a short count.
        if (n == 0) {
            break;
        }
        length += static_cast<std::size_t>(n);
    }
    return length;
}

void WriteStandardOutput(const std::uint8_t* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(STDOUT_FILENO, data + written, size - written);
        // A signal came before a byte was written; the same part is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw Failure(ExitFile, std::string("standard output: ") + std::strerror(errno));
        }
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace cli
