#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Errors.h"

namespace platform {

// Who may do what with a file.
struct FilePermissions {
    mode_t mode;
    uid_t owner;
    gid_t group;
};

// An open regular file. Every failure the system reports throws EInOutError with the system's
// code and the program's message for it; so does a write that stores less than it was given.
class BinaryFile {
public:
    // Opens an existing file for reading and writing; other programs may read and write it
    // meanwhile. Anything but a regular file (or a symlink to one) is refused with "File access
    // denied" without waiting on it: a FIFO or a device may never give an end of file.
    static BinaryFile openExisting(const std::string& path);
    // The same, for reading only: a read-only file can be read.
    static BinaryFile openForReading(const std::string& path);
    // Creates a file that must not exist yet, with `mode` less the umask.
    static BinaryFile createNew(const std::string& path, mode_t mode);

    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&&) = delete;
    BinaryFile(const BinaryFile&) = delete;
    // Closes a file still open, as after an error; a failure then is not reported.
    ~BinaryFile();

    // Reads up to `size` bytes into `buffer`; fewer only at the end of the file.
    std::size_t read(std::uint8_t* buffer, std::size_t size);
    void write(const std::uint8_t* data, std::size_t size);
    // Returns once what was written is on the disk.
    void sync();
    void close();

    FilePermissions permissions() const;
    // The owner is kept only where the system lets us: a user cannot give a file away, and it
    // then belongs to the one who wrote it, as a new file would.
    void setPermissions(const FilePermissions& permissions);

private:
    explicit BinaryFile(int fd) : fd_(fd) {}
    static BinaryFile openRegular(const std::string& path, int access);
    int fd_;
};

// The error for a system error number, as file operations raise it.
core::EInOutError fileError(int systemError);

}  // namespace platform
