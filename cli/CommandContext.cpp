/*
 * Prints a command's results and remarks, flushing after each line, and words the address a
 * transfer stopped at.
 */
#include <cstdio>

#include "cli/Command.h"
#include "patterns/PatternImage.h"

namespace cli {

void CommandContext::result(const std::string& line, bool onStderr) const {
    std::FILE* out = onStderr ? stderr : stdout;
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
}

void CommandContext::note(const std::string& line) const {
    if (!line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

// Addresses count from 0, so the last one reads "at address 127 of 128".
std::string AtAddress(int address) {
    return "at address " + std::to_string(address) + " of " + std::to_string(patterns::ImageSize);
}

}  // namespace cli
