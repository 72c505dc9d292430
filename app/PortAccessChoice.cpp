/*
 * Decides for each port access whether it goes to the PC's own I/O ports or through the serial
 * driver. Direct access is taken first, by TakeDirectPortAccess(), and its result is handed to
 * ChoosePortBackend(). With it, a RoutedPortBackend looks up the device claimed for the COM port
 * at each access and goes direct while that is the legacy device; without it, the serial driver
 * serves everything. The claims are held by reference and must outlive the backend.
 */
#include "app/PortAccessChoice.h"

#include <sys/stat.h>

#include <array>
#include <string>

#include "device/ComPorts.h"
#include "platform/portio/DirectPortBackend.h"
#include "platform/portio/SerialDriverBackend.h"

namespace app {

namespace {

// Compares device numbers rather than paths, so a symbolic link to the legacy device counts as
// that device. If either path cannot be examined the answer is false, which leads to the serial
// driver.
bool sameDevice(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           S_ISCHR(first.st_mode) && first.st_rdev == second.st_rdev;
}

class RoutedPortBackend final : public platform::PortBackend {
public:
    // `legacy` must name both COM ports, as at() throws for a missing one.
    RoutedPortBackend(std::unique_ptr<platform::PortBackend> direct,
                      platform::ClaimedDevices& claims, const platform::ComDeviceAssignment& legacy)
        : direct_(std::move(direct)),
          serial_(std::make_unique<platform::SerialDriverBackend>(claims)),
          claims_(claims),
          coms_{Com{device::Com1Base, "COM1:", legacy.at("COM1:"), {}, false},
                Com{device::Com2Base, "COM2:", legacy.at("COM2:"), {}, false}} {}

    // The direct ports were granted when they were taken.
    bool open() override { return serial_->open(); }
    void close() override {
        serial_->close();
        direct_->close();
    }
    std::uint8_t readByte(std::uint16_t port) override { return route(port).readByte(port); }
    void writeByte(std::uint16_t port, std::uint8_t value) override {
        route(port).writeByte(port, value);
    }
    bool awaitReceived(std::uint16_t base, std::int64_t timeoutNs) override {
        return route(base).awaitReceived(base, timeoutNs);
    }
    // The direct ports have no device that could refuse a call.
    platform::DeviceFailure deviceFailure() const override { return serial_->deviceFailure(); }

private:
    struct Com {
        std::uint16_t base;
        const char* name;
        std::string legacy;
        std::string device;  // the device last looked at, and whether it is the legacy one
        bool direct = false;
    };

    platform::PortBackend& route(std::uint16_t port) {
        for (Com& com : coms_) {
            if (port >= com.base && port < com.base + device::UartRegisterCount) {
                const std::string device = claims_.comDevice(com.name);
                // The claim may change between accesses, but the file system is asked again only
                // when the name differs. The empty name and false that a Com starts with make an
                // empty claim go to the serial driver.
                if (device != com.device) {
                    com.device = device;
                    com.direct = sameDevice(device, com.legacy);
                }
                return com.direct ? *direct_ : *serial_;
            }
        }
        return *serial_;
    }

    std::unique_ptr<platform::PortBackend> direct_;
    std::unique_ptr<platform::PortBackend> serial_;
    platform::ClaimedDevices& claims_;
    std::array<Com, 2> coms_;
};

}  // namespace

std::unique_ptr<platform::PortBackend> TakeDirectPortAccess() {
    auto direct = std::make_unique<platform::DirectPortBackend>();
    if (!direct->open()) {
        return nullptr;
    }
    return direct;
}

std::unique_ptr<platform::PortBackend> ChoosePortBackend(
    std::unique_ptr<platform::PortBackend> direct, platform::ClaimedDevices& claims,
    const platform::ComDeviceAssignment& legacy) {
    if (!direct) {
        return std::make_unique<platform::SerialDriverBackend>(claims);
    }
    return std::make_unique<RoutedPortBackend>(std::move(direct), claims, legacy);
}

}  // namespace app
