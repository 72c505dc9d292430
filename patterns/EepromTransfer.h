#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "link/Exchanges.h"
#include "patterns/PatternImage.h"

namespace patterns {

// Called before each address is transferred.
using TransferProgress = std::function<void(int address)>;

// Reads all 128 EEPROM bytes into the image. A unit that does not answer leaves whatever the
// receive register gave.
void ReadEeprom(const devlink::Wire& wire, PatternImage& image, const TransferProgress& progress);

struct WriteResult {
    PatternImage readBack{};
    std::vector<std::size_t> mismatches;  // addresses whose read-back differs
    bool verified() const { return mismatches.empty(); }
};

// Writes all 128 bytes, lets the unit settle, then reads every byte back into a fresh buffer,
// also after a mismatch. `verifying` runs between the two phases.
WriteResult WriteEeprom(const devlink::Wire& wire, const PatternImage& image,
                        const TransferProgress& progress, const std::function<void()>& verifying);

}  // namespace patterns
