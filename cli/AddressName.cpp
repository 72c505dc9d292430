/*
 * Maps an EEPROM address to its pattern number and motor, M1 below PatternCount.
 */
#include "cli/AddressName.h"

#include "device/UnitProtocol.h"

namespace cli {

std::string PatternOf(std::size_t address) {
    return "pattern " + std::to_string(address % device::PatternCount) +
           (address < device::PatternCount ? " M1" : " M2");
}

}  // namespace cli
