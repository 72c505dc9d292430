#pragma once

#include <string>
#include <vector>

#include "platform/os/Os.h"

namespace devlink {

// Replaces `entries` with the port names of the serial port map. A missing key, or one that
// cannot be opened, leaves `entries` unchanged. A value whose data is not text throws
// platform::ERegistryException. The map is closed in every case.
void FillPortList(platform::Os& os, std::vector<std::string>& entries);

}  // namespace devlink
