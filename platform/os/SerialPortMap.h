#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Raised when a value of the serial port map holds data that is not text.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Read-only view of the system's serial port map, shaped like the registry key it stands in for:
// the reader starts at the root, steps down key by key, then lists the key's values.
// Destroying the reader closes it.
class SerialPortMap {
public:
    virtual ~SerialPortMap() = default;
    // Whether `key` exists directly below the current key.
    virtual bool keyExists(const std::string& key) = 0;
    // Makes `key` (below the current one) the current key; never creates it.
    virtual bool openKey(const std::string& key) = 0;
    // Names of the current key's values, in enumeration order.
    virtual std::vector<std::string> valueNames() = 0;
    // Text data of a value; empty for a value without data; throws ERegistryException when the
    // data is not text.
    virtual std::string readString(const std::string& name) = 0;
};

}  // namespace platform
