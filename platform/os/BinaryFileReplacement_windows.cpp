#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/os/BinaryFileReplacement.h"
#include "platform/os/SystemErrorText.h"
#include "platform/os/WideText.h"

namespace platform {

namespace {

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of("/\\:") + 1);
}

void refuseUnreplaceable(const std::string& path) {
    // Opened as a load would open it, so that a file that could not be overwritten in place
    // (read-only, in use, not a regular file) is not replaced either.
    if (GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
        BinaryFile::openExisting(path).close();
    }
}

BinaryFile createUnique(const std::string& folder, std::string& name) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(entropy()));
        const std::string candidate = folder + ".zentrova-" + suffix;
        try {
            BinaryFile file = BinaryFile::createNew(candidate, 0666);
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

}  // namespace

BinaryFileReplacement::BinaryFileReplacement(const std::string& path)
    : target_((refuseUnreplaceable(path), path)), file_(createUnique(folderOf(path), temporary_)) {}

BinaryFileReplacement::~BinaryFileReplacement() {
    if (!committed_) {
        DeleteFileW(Widen(temporary_).c_str());
    }
}

void BinaryFileReplacement::write(const std::uint8_t* data, std::size_t size) {
    file_.write(data, size);
}

void BinaryFileReplacement::commit() {
    file_.sync();
    file_.close();
    // The C runtime's rename refuses an existing target; this one replaces it in one step.
    if (!MoveFileExW(Widen(temporary_).c_str(), Widen(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // A target held open elsewhere refuses to be replaced, as a read-only one does.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
            throw fileError(EACCES);
        }
        throw core::EInOutError(static_cast<int>(error), SystemErrorText(error));
    }
    committed_ = true;
}

}  // namespace platform
