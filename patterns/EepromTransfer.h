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

// Called before each address is transferred; from the second address on, within the pause that
// ends the address before, unless a read stops at its first failure.
using TransferProgress = std::function<void(int address)>;

// What each address answered.
using EepromReplies = std::array<devlink::Reply, ImageSize>;

// Addresses whose reply came clean only when the frame was asked again, in order.
std::vector<std::size_t> AskedAgain(const EepromReplies& replies);

struct ReadResult {
    EepromReplies replies{};
    // Addresses without a clean reply, in order.
    std::vector<std::size_t> failed() const;
    // Whether any of them had a byte that was not clean rather than none.
    bool anyDoubtful() const;
    // The bytes read, but only when every address answered clean.
    std::optional<PatternImage> image() const;
};

// Whether a read goes on after an address gave no clean reply.
enum class OnFailure { Continue, Stop };

// Reads the 128 EEPROM bytes into a fresh image, by default also after an address gave no clean
// reply; with OnFailure::Stop the addresses after the first such one are not asked. An address
// without a clean reply is asked again, but once one has failed every ask, the rest are asked
// once each: a unit that has stopped answering would otherwise cost three asks at each.
ReadResult ReadEeprom(const devlink::Wire& wire, const TransferProgress& progress,
                      OnFailure onFailure = OnFailure::Continue);

struct WriteResult {
    EepromReplies readBack{};
    // Addresses whose read-back differs or did not come clean, in order.
    std::vector<std::size_t> mismatches;
    bool verified() const { return mismatches.empty(); }
};

// Reads every byte back into a fresh buffer with the verify read and compares it with `image`,
// also after a mismatch; asks again as ReadEeprom does.
WriteResult VerifyEeprom(const devlink::Wire& wire, const PatternImage& image,
                         const TransferProgress& progress);

// Writes all 128 bytes, lets the unit settle, then verifies them. `verifying` runs between the
// two phases.
WriteResult WriteEeprom(const devlink::Wire& wire, const PatternImage& image,
                        const TransferProgress& progress, const std::function<void()>& verifying);

}  // namespace patterns
