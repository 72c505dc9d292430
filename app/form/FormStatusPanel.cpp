/*
 * Writes panel 3 of the status bar, which has index 2, and decides when a device failure is worth
 * showing there.
 */
#include "app/Unit1.h"

#include <cstdio>

#include "platform/os/DeviceErrorText.h"

void TForm1::showInPanel3(const std::string& text) {
    StatusBar1->setPanelText(2, text);
    StatusBar1->setHint(text);
    StatusBar1->setShowHint(true);
}

void TForm1::showClaim() {
    const std::string text = os_.describeClaim(ComDeviceName);
    showInPanel3(text);
    if (ComHandle == platform::InvalidHandle) {
        // "COM1:" is printed as "COM1"; a name without a colon is printed whole.
        std::fprintf(stderr, "%s: %s\n", ComDeviceName.substr(0, ComDeviceName.find(':')).c_str(),
                     text.c_str());
    }
}

void TForm1::showDeviceFailure() {
    const platform::DeviceFailure failure = SmallPort1.deviceFailure();
    if (failure.count == deviceFailuresShown_) {
        return;
    }
    // Noted before the check below, so a failure passed over there does not turn up at a later
    // call with the same count.
    deviceFailuresShown_ = failure.count;
    // A device that has gone away refuses everything; panel 3 already says it has gone.
    if (claimLost_ || ComHandle == platform::InvalidHandle) {
        return;
    }
    showInPanel3(os_.describeClaim(ComDeviceName) + "; " + failure.operation +
                 " refused: " + platform::DeviceErrorText(failure.error));
}
