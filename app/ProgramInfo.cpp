/*
 * Walks the arguments from left to right and answers the first help or version option; others are
 * passed over, and argv[0] is skipped as the program's own name.
 */
#include "app/ProgramInfo.h"

#include <cstdio>
#include <string_view>

namespace app {

std::optional<int> ProgramInfo(int argc, char** argv, const char* program, const char* help) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(help, stdout);
            return 0;
        }
        if (option == "--version") {
            std::printf("%s %s\n", program, ZENTROVA_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace app
