#pragma once

#include <map>
#include <memory>

#include "device/ComPorts.h"
#include "link/Exchanges.h"
#include "link/Uart.h"
#include "platform/portio/PortTrace.h"
#include "platform/portio/TSmallPort.h"
#include "sim/LaserUnit.h"
#include "sim/SimulatedComPort.h"
#include "sim/SimulatedPortBackend.h"
#include "tests/support/ScriptedOs.h"

// A PC on the virtual clock: the laser unit on COM2's UART, nothing on COM1's, every port access
// and pause recorded in one trace.
struct WireBench {
    platform::ScriptedOs os;
    sim::LaserUnit unit;
    sim::SimulatedComPort com1{os.clock, nullptr};
    sim::SimulatedComPort com2{os.clock, &unit};
    platform::PortTrace trace;

    WireBench() {
        os.onSleep = [this](unsigned ms) { trace.pause(ms); };
    }

    std::unique_ptr<platform::PortBackend> simulatedPorts() {
        return std::make_unique<sim::SimulatedPortBackend>(
            std::map<std::uint16_t, sim::SimulatedComPort*>{{device::Com1Base, &com1},
                                                            {device::Com2Base, &com2}});
    }
    std::unique_ptr<platform::PortBackend> backend() {
        return std::make_unique<platform::TracingPortBackend>(simulatedPorts(), trace);
    }
};

// A WireBench with its own open port access, for tests below the window.
struct OpenWire : WireBench {
    platform::TSmallPort smallPort{backend()};
    devlink::Wire wire{smallPort, os, device::Com2Base};

    OpenWire() { smallPort.Open(); }
    // Programs COM2's UART and forgets the trace of it.
    void initUart() {
        devlink::InitUart(smallPort, device::Com2Base);
        trace.clear();
    }
};
