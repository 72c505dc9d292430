#pragma once

#include <memory>

#include "app/Unit1.h"
#include "platform/widgets/headless/ScriptedDialogs.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"
#include "tests/support/Operator.h"
#include "tests/support/WireBench.h"

// The real window on this test program's toolkit, over the scripted OS and dialogs, with the
// simulated unit on COM2, and an operator to work it.
struct FormBench : WireBench {
    platform::ScriptedDialogs dialogs;
    platform::VirtualTimerScheduler timers{os.clock};
    std::unique_ptr<platform::Toolkit> toolkit = TheKit().toolkit(timers);
    std::unique_ptr<Operator> op = TheKit().makeOperator();
    // Drawn only where a test looks at them.
    app::FormPictures pictures;
    std::unique_ptr<TForm1> form;
    bool activated = false;

    TForm1& make(std::unique_ptr<platform::PortBackend> portBackend = nullptr) {
        form = std::make_unique<TForm1>(
            FormServices{os, portBackend ? std::move(portBackend) : backend(), dialogs, timers,
                         *toolkit, pictures});
        return *form;
    }
    // Shows the window and lets its first activation run the start-up. A start-up that closes
    // the window ends the wait: it will never be active.
    TForm1& start(std::unique_ptr<platform::PortBackend> portBackend = nullptr) {
        make(std::move(portBackend));
        activated = TheKit().start(*form);
        return *form;
    }
};
