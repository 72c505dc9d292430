#pragma once

#include <string>
#include <vector>

namespace platform {

// The serial devices Qt Serial Port finds on this system, by path.
std::vector<std::string> QtSerialDevices();

}  // namespace platform
