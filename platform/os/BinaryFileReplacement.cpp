#include "platform/os/BinaryFileReplacement.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

namespace platform {

namespace {

// The limit the system puts on symlinks followed in one path.
constexpr int MaxLinks = 40;

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/') + 1);
}

// The file a path names once every symlink at its end is followed; also when that file does not
// exist yet, so that saving through a dangling symlink creates what it names.
std::string followLinks(std::string path) {
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        if (links == MaxLinks) {
            throw fileError(ELOOP);
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) {
            throw fileError(errno);
        }
        if (std::size_t(length) == sizeof target) {
            throw fileError(ENAMETOOLONG);
        }
        const std::string named(target, std::size_t(length));
        path = named.front() == '/' ? named : folderOf(path) + named;
    }
}

std::optional<FilePermissions> existingPermissions(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // Opened as a load would open it, so that a file that could not be overwritten in place
    // (read-only, in use, not a regular file) is not replaced either.
    BinaryFile existing = BinaryFile::openExisting(path);
    const FilePermissions permissions = existing.permissions();
    existing.close();
    return permissions;
}

// Beside the target, so that the rename stays on one file system; a short name of its own, so
// that it fits wherever the target's name fits. `name` is set only once the file is ours.
BinaryFile createUnique(const std::string& folder, mode_t mode, std::string& name) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(entropy()));
        const std::string candidate = folder + ".zentrova-" + suffix;
        try {
            BinaryFile file = BinaryFile::createNew(candidate, mode);
            name = candidate;
            return file;
        } catch (const core::EInOutError& error) {
            if (error.errorCode() != EEXIST) {
                throw;
            }
        }
    }
    throw fileError(EEXIST);
}

BinaryFile createTemporary(const std::string& folder, std::string& name,
                           const std::optional<FilePermissions>& existing) {
    BinaryFile file = createUnique(folder, existing ? 0600 : 0666, name);
    if (existing) {
        try {
            file.setPermissions(*existing);
        } catch (const core::EInOutError&) {
            ::unlink(name.c_str());
            throw;
        }
    }
    return file;
}

}  // namespace

BinaryFileReplacement::BinaryFileReplacement(const std::string& path)
    : target_(followLinks(path)),
      file_(createTemporary(folderOf(target_), temporary_, existingPermissions(target_))) {}

BinaryFileReplacement::~BinaryFileReplacement() {
    if (!committed_) {
        ::unlink(temporary_.c_str());
    }
}

void BinaryFileReplacement::write(const std::uint8_t* data, std::size_t size) {
    file_.write(data, size);
}

void BinaryFileReplacement::commit() {
    file_.sync();
    file_.close();
    // The folder is not synced: a crash may then lose the rename, and the old file is still whole.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw fileError(errno);
    }
    committed_ = true;
}

}  // namespace platform
