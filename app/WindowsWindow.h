#pragma once

#include <memory>
#include <optional>

#include "platform/os/Os.h"
#include "platform/os/WindowsOs.h"
#include "platform/portio/PortBackend.h"

namespace app {

// --help or --version: prints to the console the program was started from, if any, and gives
// the exit status; nullopt otherwise. A window program has no console of its own.
std::optional<int> WindowsProgramInfo(int argc, char** argv, const char* program, const char* help);

// Runs the window on native controls until it closes and returns the exit status. `os` is what
// the window's handlers use; `system` keeps the time and the pauses for the exchange log.
int RunWindowsWindow(platform::WindowsOs& system, platform::Os& os,
                     std::unique_ptr<platform::PortBackend> backend);

}  // namespace app
