#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "link/Exchanges.h"
#include "patterns/PatternImage.h"

namespace patterns {

// Called before each address is transferred.
using TransferProgress = std::function<void(int address)>;

// What each address answered; nullopt where no reply came.
using EepromReplies = std::array<std::optional<std::uint8_t>, ImageSize>;

struct ReadResult {
    EepromReplies replies{};
    // Addresses without a reply, in order.
    std::vector<std::size_t> unanswered() const;
    // The bytes read, but only when every address answered.
    std::optional<PatternImage> image() const;
};

// Reads all 128 EEPROM bytes into a fresh image, also after an address went unanswered.
ReadResult ReadEeprom(const devlink::Wire& wire, const TransferProgress& progress);

struct WriteResult {
    EepromReplies readBack{};
    // Addresses whose read-back differs or did not come, in order.
    std::vector<std::size_t> mismatches;
    bool verified() const { return mismatches.empty(); }
};

// Writes all 128 bytes, lets the unit settle, then reads every byte back into a fresh buffer,
// also after a mismatch. `verifying` runs between the two phases.
WriteResult WriteEeprom(const devlink::Wire& wire, const PatternImage& image,
                        const TransferProgress& progress, const std::function<void()>& verifying);

}  // namespace patterns
