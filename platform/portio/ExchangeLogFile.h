#pragma once

#include <string>

// Each system's own part of the exchange log: its file and the line that names the process.
namespace platform {

inline constexpr int StandardErrorDescriptor = 2;

// Opens `path` for appending, creating it, without ever waiting; throws std::runtime_error
// when it is no regular file or cannot be opened.
int OpenExchangeLogFile(const std::string& path);
// One write and no retry: a full disk loses lines, nothing else.
void WriteExchangeLogFile(int fd, const std::string& text);
void CloseExchangeLogFile(int fd);
// "# zentrova-cli pid 4229"
std::string ExchangeLogHeader();

}  // namespace platform
