/*
 * Sets up what the Windows window stands on and runs its message loop. RunWindowsWindow first
 * wraps the port backend in the exchange log, if there is one, then builds the OS layers, dialogs,
 * timers and toolkit as locals and hands them to the form. Their order of declaration matters:
 * what is made before the form is destroyed after it. A log that cannot be opened does not stop
 * the program; its message is kept and shown in the status bar later.
 */
#include "app/WindowsWindow.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/ProgramInfo.h"
#include "app/ResourcePictures.h"
#include "app/Unit1.h"
#include "platform/os/ExchangeGuardedOs.h"
#include "platform/portio/ExchangeLog.h"
#include "platform/widgets/win32/ApplicationWindow.h"
#include "platform/widgets/win32/MessageLoop.h"
#include "platform/widgets/win32/ResponsiveOs.h"
#include "platform/widgets/win32/Win32Dialogs.h"
#include "platform/widgets/win32/Win32TimerScheduler.h"
#include "platform/widgets/win32/Win32Toolkit.h"

namespace app {

namespace {

// Written after the start-up sequence has put the claim into panel 3.
void showLogRefusal(TForm1& form, const std::string& refusal) {
    const std::string claim = form.StatusBar1->panelText(2);
    // A claim "A" and a refusal "B" give "A; B", so the refusal does not push the claim out of the
    // panel.
    const std::string shown = claim.empty() ? refusal : claim + "; " + refusal;
    form.StatusBar1->setPanelText(2, shown);
    form.StatusBar1->setHint(shown);
    form.StatusBar1->setShowHint(true);
}

}  // namespace

std::optional<int> WindowsProgramInfo(int argc, char** argv, const char* program,
                                      const char* help) {
    // Attaching fails when the parent has no console, and stdout then stays as it is. It has to
    // come before ProgramInfo, which prints.
    if (argc > 1 && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
    }
    return ProgramInfo(argc, argv, program, help);
}

int RunWindowsWindow(platform::WindowsOs& system, platform::Os& os,
                     std::unique_ptr<platform::PortBackend> backend) {
    // Outlives the form, which takes over the backend that writes to this log.
    std::unique_ptr<platform::ExchangeLog> log;
    std::string refusal;
    try {
        log = platform::ExchangeLogFromEnvironment([&system] { return system.monotonicNs(); });
    } catch (const std::runtime_error& error) {
        refusal = std::string("exchange log ") + error.what() + "; going on without it";
    }
    if (log) {
        backend = platform::LogExchanges(std::move(backend), *log, system.onSleep);
    }

    // A call from the form passes responsiveOs first, then guardedOs, then `os`.
    platform::ExchangeGuardedOs guardedOs(os);
    platform::win32::ResponsiveOs responsiveOs(guardedOs);
    platform::win32::Win32Dialogs dialogs(ApplicationTitle);
    platform::win32::Win32TimerScheduler timers;
    const platform::win32::Scale scale{int(GetDpiForSystem())};
    // The taskbar button carries the application title, the window its caption.
    platform::win32::ApplicationWindow application(ApplicationTitle);
    platform::win32::Win32Toolkit toolkit(timers, scale, &application);
    TForm1 Form1(
        {responsiveOs, std::move(backend), dialogs, timers, toolkit, LoadResourcePictures(scale)});

    // Nobody is there to answer the save question; the unit gets its keypad back.
    application.onSessionEnd([&Form1] { Form1.CloseWithoutSaveQuestion(); });

    application.show();
    Form1.show();
    int refusalTimer = 0;
    if (!refusal.empty()) {
        // The callback runs from the message loop and stops its own timer first, so the text is
        // added once. It reads refusalTimer by reference, because the number is assigned after the
        // lambda is made.
        refusalTimer = timers.start(0, [&] {
            timers.stop(refusalTimer);
            showLogRefusal(Form1, refusal);
        });
    }
    return platform::win32::RunMessageLoop();
}

}  // namespace app
