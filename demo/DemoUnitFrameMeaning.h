#pragma once

#include <string>

#include "sim/LaserUnit.h"

namespace demo {

// A frame the unit received, in words: "M1 speed 53", "EEPROM write 0x12 = 0x37 (pattern 18
// M1)", "dropped half frame: M1 speed 53".
std::string describeFrame(const sim::FrameRecord& frame);

}  // namespace demo
