#include "platform/os/FileCalls.h"

namespace platform::files {

namespace {

// Calls `some` until it has taken all `size` bytes, it takes none (the end of a file, or a write
// that stores nothing and says nothing, which would loop forever), or it fails.
template <typename Byte, typename Some>
std::ptrdiff_t whole(int fd, Byte* bytes, std::size_t size, Some some) {
    std::size_t done = 0;
    while (done < size) {
        const std::ptrdiff_t n = some(fd, bytes + done, size - done);
        if (n < 0) {
            return n;
        }
        if (n == 0) {
            break;
        }
        done += std::size_t(n);
    }
    return std::ptrdiff_t(done);
}

}  // namespace

std::ptrdiff_t readFully(int fd, std::uint8_t* buffer, std::size_t size) {
    return whole(fd, buffer, size, readSome);
}

std::ptrdiff_t writeFully(int fd, const std::uint8_t* data, std::size_t size) {
    return whole(fd, data, size, writeSome);
}

}  // namespace platform::files
