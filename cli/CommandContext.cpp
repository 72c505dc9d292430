#include <cstdio>

#include "cli/Command.h"

namespace cli {

void CommandContext::result(const std::string& line) const {
    if (!quiet) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

}  // namespace cli
