#pragma once

#include <QTest>
#include <memory>
#include <utility>

#include "app/Unit1.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/widgets/headless/ScriptedDialogs.h"
#include "platform/widgets/qt/QtFormPeer.h"
#include "platform/widgets/qt/QtTimerScheduler.h"
#include "platform/widgets/qt/QtToolkit.h"
#include "tests/support/Operator.h"

// The real window over the serial-driver backend on the real clock, its COM names on `devices`.
struct RealWindow {
    explicit RealWindow(platform::ComDeviceAssignment devices) : os(std::move(devices)) {}

    // Shows the window and waits until it is active, its start-up done.
    [[nodiscard]] bool show() {
        QWidget* window = static_cast<platform::qt::QtFormPeer&>(form.peer()).window();
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window, 2000);
    }

    platform::LinuxOs os;
    platform::ScriptedDialogs dialogs;
    platform::QtTimerScheduler timers;
    platform::qt::QtToolkit toolkit{timers};
    std::unique_ptr<Operator> op = TheKit().makeOperator();
    TForm1 form{FormServices{
        os, std::make_unique<platform::SerialDriverBackend>(os), dialogs, timers, toolkit, {}}};
};
