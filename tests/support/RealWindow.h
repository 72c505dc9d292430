#pragma once

#include <QTest>
#include <memory>
#include <utility>

#include "app/Unit1.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/widgets/QtTimerScheduler.h"
#include "platform/widgets/ScriptedDialogs.h"

// The real window over the serial-driver backend on the real clock, its COM names on `devices`.
struct RealWindow {
    explicit RealWindow(platform::ComDeviceAssignment devices) : os(std::move(devices)) {}

    // Shows the window and waits until it is active, its start-up done.
    [[nodiscard]] bool show() {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form, 2000);
    }

    platform::LinuxOs os;
    platform::ScriptedDialogs dialogs;
    platform::QtTimerScheduler timers;
    TForm1 form{
        FormServices{os, std::make_unique<platform::SerialDriverBackend>(os), dialogs, timers}};
};
