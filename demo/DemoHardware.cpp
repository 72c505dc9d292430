/*
 * Builds the simulated PC on pseudo-terminals: one per COM name for claiming, while the port
 * traffic goes to the simulated UARTs. The two paths meet only in this object, which owns the
 * terminal masters and the ports.
 */
#include "demo/DemoHardware.h"

#include <unistd.h>

#include <utility>

#include "device/ComPorts.h"
#include "sim/PseudoTerminal.h"
#include "sim/SimulatedPortBackend.h"

namespace demo {

namespace {

int openPseudoTerminal(std::string& device) {
    sim::PseudoTerminalMaster terminal = sim::OpenPseudoTerminal();
    device = std::move(terminal.path);
    return terminal.master;
}

}  // namespace

// The clock and the unit are declared before the ports, so both exist when the ports are given
// them.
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

// A port without a terminal is left out, so its name has no device behind it.
platform::ComDeviceAssignment DemoHardware::comDevices() const {
    platform::ComDeviceAssignment devices;
    if (com1Master_ >= 0) {
        devices["COM1:"] = com1Device_;
    }
    if (com2Master_ >= 0) {
        devices["COM2:"] = com2Device_;
    }
    return devices;
}

// The map holds plain pointers to this object's ports, so this object must outlive the backend.
std::unique_ptr<platform::PortBackend> DemoHardware::portBackend() {
    return std::make_unique<sim::SimulatedPortBackend>(
        std::map<std::uint16_t, sim::SimulatedComPort*>{{device::Com1Base, &com1_},
                                                        {device::Com2Base, &com2_}});
}

}  // namespace demo
