#pragma once

#include <string>

// Where the window driver under Wine (tests/app/windows/WindowDriver.cpp) is told to click and
// look in zentrova.exe's window: the form's client points at 96 dpi, which Wine keeps on Xvfb,
// and the colours found there.
namespace winewindow {

inline const std::string Indicator = "368,24";    // Shape1
inline const std::string ReadEeprom = "292,347";  // SpeedButton2
inline const std::string SaveBin = "192,371";     // SpeedButton4
inline const std::string GaugeBar = "356,344";    // the left end of Gauge1's bar
inline const std::string Green = "008000";
inline const std::string Red = "FF0000";

}  // namespace winewindow
