#include "app/ProgramInfo.h"
#include "app/WindowsWindow.h"
#include "demo/DemoHardware.h"
#include "demo/SimulatedComClaims.h"
#include "platform/os/WindowsOs.h"

// The window with a simulated laser unit on COM2: no hardware, rights or set-up needed. The
// unit's own window is the Linux demo's only.
int main(int argc, char** argv) {
    if (const auto status =
            app::WindowsProgramInfo(argc, argv, "zentrova-demo", app::WindowsDemoHelp)) {
        return *status;
    }
    demo::DemoHardware hardware;
    platform::WindowsOs os;
    demo::SimulatedComClaims claims(os);
    return app::RunWindowsWindow(os, claims, hardware.portBackend());
}
