#pragma once

#include <cstdint>
#include <string>

#include "sim/LaserUnit.h"

namespace sim {

// "12.345678 s  45 00 00  gaps 5.08 5.07 ms  executed": a frame as the unit's log shows it,
// with its time since `originNs`.
std::string FormatFrame(const FrameRecord& frame, std::int64_t originNs);

}  // namespace sim
