#pragma once

#include <string>
#include <vector>

#include "platform/os/SerialPortMap.h"

namespace platform {

// The serial port map as Windows keeps it, below HKEY_LOCAL_MACHINE, read-only.
class RegistrySerialPortMap final : public SerialPortMap {
public:
    RegistrySerialPortMap() = default;
    ~RegistrySerialPortMap() override;
    RegistrySerialPortMap(const RegistrySerialPortMap&) = delete;
    RegistrySerialPortMap& operator=(const RegistrySerialPortMap&) = delete;

    bool keyExists(const std::string& key) override;
    bool openKey(const std::string& key) override;
    std::vector<std::string> valueNames() override;
    std::string readString(const std::string& name) override;

private:
    void* key_ = nullptr;  // an HKEY; nullptr at the root
};

}  // namespace platform
