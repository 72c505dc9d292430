/*
 * Runs the demo hardware through both routes to a serial port: claiming its devices through
 * LinuxOs, and driving the UART registers through its port backend.
 */
#include <gtest/gtest.h>

#include "demo/DemoHardware.h"
#include "device/ComPorts.h"
#include "device/UnitProtocol.h"
#include "link/Exchanges.h"
#include "link/Uart.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/TSmallPort.h"

namespace {

TEST(DemoHardware, ComDevicesAreClaimedLikeRealOnes) {
    demo::DemoHardware hardware;
    ASSERT_TRUE(hardware.devicesReady());
    platform::LinuxOs os(hardware.comDevices());
    for (const char* name : {"COM1:", "COM2:"}) {
        const platform::Handle handle = os.claimComDevice(name);
        ASSERT_NE(handle, platform::InvalidHandle) << name;
        // A device that is already held must refuse a second claim; the first handle stays valid
        // and can still be released.
        EXPECT_EQ(os.claimComDevice(name), platform::InvalidHandle) << name;
        EXPECT_TRUE(os.releaseComDevice(handle));
    }
}

TEST(DemoHardware, TheUnitAnswersOnCom2AndNothingOnCom1) {
    demo::DemoHardware hardware;
    platform::LinuxOs os(hardware.comDevices());
    platform::TSmallPort smallPort(hardware.portBackend());
    ASSERT_TRUE(smallPort.Open());
    for (std::uint16_t base : {device::Com1Base, device::Com2Base}) {
        // The UART at each base is set up before the probe, and only the one at the COM2 base may
        // bring back the expected answer.
        devlink::InitUart(smallPort, base);
        const bool connected =
            devlink::ProbeExchange({smallPort, os, base}).answer() == device::ProbeAnswer;
        EXPECT_EQ(connected, base == device::Com2Base);
    }
}

}  // namespace
