#include "platform/os/BinaryFileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/os/FileCalls.h"

namespace platform {

namespace {

std::optional<FilePermissions> existingPermissions(const std::string& path) {
    if (!files::exists(path)) {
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
            files::removeFile(name);
            throw;
        }
    }
    return file;
}

}  // namespace

BinaryFileReplacement::BinaryFileReplacement(const std::string& path)
    : target_(files::followLinks(path)),
      file_(createTemporary(files::folderOf(target_), temporary_, existingPermissions(target_))) {}

BinaryFileReplacement::~BinaryFileReplacement() {
    if (!committed_) {
        files::removeFile(temporary_);
    }
}

void BinaryFileReplacement::write(const std::uint8_t* data, std::size_t size) {
    file_.write(data, size);
}

void BinaryFileReplacement::commit() {
    file_.sync();
    file_.close();
    files::moveOver(temporary_, target_);
    committed_ = true;
}

}  // namespace platform
