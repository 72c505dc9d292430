#pragma once

#include <cstdint>
#include <vector>

#include "sim/LaserUnit.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes demoTable() {
    const auto table = sim::LaserUnit::demoTable();
    return {table.begin(), table.end()};
}

// Every bit flipped against its neighbour's, so that an answer from the wrong address shows.
inline Bytes flipping(std::uint8_t mask) {
    Bytes bytes(128);
    for (std::size_t a = 0; a < bytes.size(); ++a) {
        bytes[a] = static_cast<std::uint8_t>(mask ^ a);
    }
    return bytes;
}
