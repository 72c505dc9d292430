#include <memory>

#include "app/ProgramInfo.h"
#include "app/WindowsWindow.h"
#include "platform/os/WindowsOs.h"
#include "platform/portio/Win32SerialBackend.h"

// The window on Windows: the unit is reached through the Windows serial driver, which carries
// the UART's registers, since no Windows program may touch the I/O ports.
int main(int argc, char** argv) {
    if (const auto status =
            app::WindowsProgramInfo(argc, argv, "zentrova", app::WindowsWindowHelp)) {
        return *status;
    }
    platform::WindowsOs os;
    return app::RunWindowsWindow(os, os, std::make_unique<platform::Win32SerialBackend>(os));
}
