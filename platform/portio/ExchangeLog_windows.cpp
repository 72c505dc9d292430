/*
 * Opens, writes and closes the exchange log through C runtime descriptors, and builds its header
 * line from the executable's name and the process id. The type is checked after opening, and only
 * a disk file's descriptor reaches the caller.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/portio/ExchangeLogFile.h"

namespace platform {

namespace {

// The program's own name, as Linux's short invocation name gives it.
std::string programName() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // GetModuleFileNameA returns 0 on failure and the buffer size when the path is cut off; both
    // leave the name empty.
    std::string name(path, length < MAX_PATH ? length : 0);
    // Without a separator npos + 1 wraps to 0 and nothing is erased; C:\bin\tool.exe loses 7
    // characters here and its extension below, leaving tool.
    name.erase(0, name.find_last_of("\\/") + 1);
    if (name.size() > 4 && name.ends_with(".exe")) {
        name.resize(name.size() - 4);
    }
    return name;
}

const char* kindOf(DWORD type) {
    switch (type) {
        case FILE_TYPE_CHAR:
            return "a device";
        case FILE_TYPE_PIPE:
            return "a pipe";
        default:
            return "something else";
    }
}

}  // namespace

int OpenExchangeLogFile(const std::string& path) {
    // Binary, so that lines end as on Linux.
    const int fd =
        ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), path);
    }
    const DWORD type = GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
    if (type != FILE_TYPE_DISK) {
        ::_close(fd);
        throw std::runtime_error(path + ": " + kindOf(type) + ", not a regular file");
    }
    return fd;
}

void WriteExchangeLogFile(int fd, const std::string& text) {
    [[maybe_unused]] const int written =
        ::_write(fd, text.data(), static_cast<unsigned>(text.size()));
}

void CloseExchangeLogFile(int fd) {
    ::_close(fd);
}

std::string ExchangeLogHeader() {
    return "# " + programName() + " pid " + std::to_string(GetCurrentProcessId());
}

}  // namespace platform
