/*
 * Turns a text log into entries, taking one number and one word from each line; a file that cannot
 * be opened gives an empty list.
 */
#include "bench/ExchangeLogFile.h"

#include <fstream>
#include <sstream>

namespace bench {

std::vector<LogEntry> ReadExchangeLog(const std::string& path) {
    std::vector<LogEntry> entries;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        LogEntry entry{};
        if (line.starts_with("#") || !(fields >> entry.seconds >> entry.event)) {
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace bench
