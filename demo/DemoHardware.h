#pragma once

#include <memory>
#include <string>

#include "core/Clock.h"
#include "platform/os/ComDeviceAssignment.h"
#include "platform/portio/PortBackend.h"
#include "sim/LaserUnit.h"
#include "sim/SimulatedComPort.h"

namespace demo {

// The demo's PC: a laser unit on COM2's UART, nothing on COM1's, on the real clock. Each COM
// name is backed by a pseudo-terminal of its own, so that claiming it works as with a real
// device (a second claim of a held one fails).
class DemoHardware {
public:
    DemoHardware();
    ~DemoHardware();
    DemoHardware(const DemoHardware&) = delete;
    DemoHardware& operator=(const DemoHardware&) = delete;

    // False when no pseudo-terminal could be had; the COM names then cannot be claimed.
    bool devicesReady() const { return com1Master_ >= 0 && com2Master_ >= 0; }
    platform::ComDeviceAssignment comDevices() const;
    std::unique_ptr<platform::PortBackend> portBackend();
    sim::LaserUnit& unit() { return unit_; }
    sim::SimulatedComPort& com2() { return com2_; }

private:
    core::SteadyClock clock_;
    sim::LaserUnit unit_;
    sim::SimulatedComPort com1_;
    sim::SimulatedComPort com2_;
    int com1Master_ = -1;
    int com2Master_ = -1;
    std::string com1Device_;
    std::string com2Device_;
};

}  // namespace demo
