/*
 * Splits the process's wide command line and narrows each argument after the first, falling back
 * to `argv` when the split fails.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/os/ProgramArguments.h"
#include "platform/os/WideText.h"

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                        : std::vector<std::string>{};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(Narrow(wide[i]));
    }
    // The pointers and their strings share one block, so a single LocalFree releases them all.
    LocalFree(wide);
    return arguments;
}

}  // namespace platform
