#include "app/PortAccessChoice.h"

#include "platform/portio/DirectPortBackend.h"
#include "platform/portio/SerialDriverBackend.h"

namespace app {

std::unique_ptr<platform::PortBackend> ChoosePortBackend(bool comDevicesReassigned,
                                                         const platform::ClaimedDevices& claims) {
    if (!comDevicesReassigned) {
        platform::DirectPortBackend probe;
        if (probe.open()) {
            probe.close();
            return std::make_unique<platform::DirectPortBackend>();
        }
    }
    return std::make_unique<platform::SerialDriverBackend>(claims);
}

}  // namespace app
