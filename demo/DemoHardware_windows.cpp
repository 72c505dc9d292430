#include "demo/DemoHardware.h"
#include "device/ComPorts.h"
#include "sim/SimulatedPortBackend.h"

namespace demo {

// Windows has no pseudo-terminals: the COM names have no device behind them and cannot be
// claimed, which only the window needs.
DemoHardware::DemoHardware() : com1_(clock_, nullptr), com2_(clock_, &unit_) {}

DemoHardware::~DemoHardware() = default;

platform::ComDeviceAssignment DemoHardware::comDevices() const {
    return {};
}

std::unique_ptr<platform::PortBackend> DemoHardware::portBackend() {
    return std::make_unique<sim::SimulatedPortBackend>(
        std::map<std::uint16_t, sim::SimulatedComPort*>{{device::Com1Base, &com1_},
                                                        {device::Com2Base, &com2_}});
}

}  // namespace demo
