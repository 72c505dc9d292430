#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/BinaryFile.h"

namespace platform {

// New contents for a file, written to a file of its own beside it and put in its place only once
// all of them are on the disk: whatever fails, the old file keeps its bytes. A symlink stays and
// the file it names is replaced; a file that existed keeps its permissions. The same rules as
// BinaryFile::openExisting decide whether an existing file may be replaced.
class BinaryFileReplacement {
public:
    explicit BinaryFileReplacement(const std::string& path);
    // Removes the new file unless it was committed.
    ~BinaryFileReplacement();
    BinaryFileReplacement(const BinaryFileReplacement&) = delete;
    BinaryFileReplacement& operator=(const BinaryFileReplacement&) = delete;

    void write(const std::uint8_t* data, std::size_t size);
    void commit();

private:
    std::string target_;
    std::string temporary_;
    BinaryFile file_;
    bool committed_ = false;
};

}  // namespace platform
