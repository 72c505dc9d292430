#pragma once

#include <string>
#include <vector>

namespace bench {

// One line of an exchange log written through ZENTROVA_TRACE: "seconds event".
struct LogEntry {
    double seconds;
    std::string event;
};

// The log's entries in order; comment lines and lines it cannot read are left out.
std::vector<LogEntry> ReadExchangeLog(const std::string& path);

}  // namespace bench
