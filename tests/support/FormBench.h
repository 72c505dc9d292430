#pragma once

#include <QTest>
#include <memory>

#include "app/Unit1.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "platform/widgets/VirtualTimerScheduler.h"
#include "tests/support/WireBench.h"

// The real window on the offscreen platform, over the scripted OS and dialogs, with the
// simulated unit on COM2.
struct FormBench : WireBench {
    platform::ScriptedDialogs dialogs;
    platform::VirtualTimerScheduler timers{os.clock};
    std::unique_ptr<TForm1> form;
    bool activated = false;

    TForm1& make(std::unique_ptr<platform::PortBackend> portBackend = nullptr) {
        form = std::make_unique<TForm1>(
            FormServices{os, portBackend ? std::move(portBackend) : backend(), dialogs, timers});
        return *form;
    }
    // Shows the window and lets its first activation run the start-up. A start-up that closes
    // the window ends the wait: it will never be active.
    TForm1& start(std::unique_ptr<platform::PortBackend> portBackend = nullptr) {
        make(std::move(portBackend));
        form->show();
        form->activateWindow();
        QCoreApplication::processEvents();
        activated = form->isVisible() && QTest::qWaitForWindowActive(form.get(), 1000);
        return *form;
    }
};
