#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/widgets/Errors.h"

namespace platform {

// A file open for reading and writing. Every failure the system reports throws EInOutError with
// the system's code and the program's message for it; so does a write that stores less than it
// was given.
class BinaryFile {
public:
    // Creates the file, replacing an existing one and discarding its contents.
    static BinaryFile create(const std::string& path);
    // Opens an existing file; other programs may read and write it meanwhile.
    static BinaryFile openExisting(const std::string& path);

    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&&) = delete;
    BinaryFile(const BinaryFile&) = delete;
    // Closes a file still open, as after an error; a failure then is not reported.
    ~BinaryFile();

    // Reads up to `size` bytes into `buffer`; fewer only at the end of the file.
    std::size_t read(std::uint8_t* buffer, std::size_t size);
    void write(const std::uint8_t* data, std::size_t size);
    void close();

private:
    explicit BinaryFile(int fd) : fd_(fd) {}
    int fd_;
};

// The error for a system error number, as file operations raise it.
EInOutError fileError(int systemError);

}  // namespace platform
