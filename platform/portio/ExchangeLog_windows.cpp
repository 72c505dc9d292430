#include "platform/portio/ExchangeLog.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// The program's own name, as Linux's short invocation name gives it.
std::string programName() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length < MAX_PATH ? length : 0);
    name.erase(0, name.find_last_of("\\/") + 1);
    if (name.size() > 4 && name.ends_with(".exe")) {
        name.resize(name.size() - 4);
    }
    return name;
}

}  // namespace

ExchangeLog::ExchangeLog(const std::string& path, MonotonicNs now)
    // Binary, so that lines end as on Linux.
    : fd_(::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE)),
      now_(std::move(now)) {
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), path);
    }
    append("# " + programName() + " pid " + std::to_string(GetCurrentProcessId()));
}

ExchangeLog::~ExchangeLog() {
    ::_close(fd_);
}

void ExchangeLog::append(const std::string& line) {
    const std::string text = line + '\n';
    // One write per line and no retry: a full disk must not hold up a frame half-way.
    [[maybe_unused]] const int written =
        ::_write(fd_, text.data(), static_cast<unsigned>(text.size()));
}

}  // namespace platform
