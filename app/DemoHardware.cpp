/*
 * Gives the demo two COM ports without hardware. A pseudo-terminal supplies the device path behind
 * each COM name, while register accesses go to two simulated ports in memory, of which just the
 * second has the unit attached. The constructor opens the terminals, comDevices() names those that
 * opened and portBackend() leads to the simulated ports. The backend gets plain pointers into this
 * object, so the object must outlive it.
 */
#include "app/DemoHardware.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "link/Uart.h"
#include "platform/portio/SimulatedPortBackend.h"

namespace app {

namespace {

// Returns the master end, which the caller must keep and close, or -1; `device` is written only on
// success.
int openPseudoTerminal(std::string& device) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        return -1;
    }
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        ::close(master);
        return -1;
    }
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return -1;
    }
    device = name;
    return master;
}

}  // namespace

DemoHardware::DemoHardware() : com1_(clock_, nullptr), com2_(clock_, &unit_) {
    com1Master_ = openPseudoTerminal(com1Device_);
    com2Master_ = openPseudoTerminal(com2Device_);
}

DemoHardware::~DemoHardware() {
    for (int master : {com1Master_, com2Master_}) {
        if (master >= 0) {
            ::close(master);
        }
    }
}

platform::ComDeviceAssignment DemoHardware::comDevices() const {
    platform::ComDeviceAssignment devices;
    // A terminal that failed to open leaves its COM name out of the assignment.
    if (com1Master_ >= 0) {
        devices["COM1:"] = com1Device_;
    }
    if (com2Master_ >= 0) {
        devices["COM2:"] = com2Device_;
    }
    return devices;
}

std::unique_ptr<platform::PortBackend> DemoHardware::portBackend() {
    return std::make_unique<platform::SimulatedPortBackend>(
        std::map<std::uint16_t, sim::SimulatedComPort*>{{devlink::Com1Base, &com1_},
                                                        {devlink::Com2Base, &com2_}});
}

}  // namespace app
