#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The picture files' fields are little-endian whatever the host: they are written and read a
// byte at a time.
namespace pictures {

inline void PutU8(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    PutU8(out, value & 0xFFu);
    PutU8(out, value >> 8);
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, static_cast<std::uint16_t>(value & 0xFFFFu));
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

inline void PutI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    PutU32(out, static_cast<std::uint32_t>(value));
}

// Callers check that the field lies inside `bytes`.
inline std::uint16_t GetU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return GetU16(bytes, at) | static_cast<std::uint32_t>(GetU16(bytes, at + 2)) << 16;
}

inline std::int32_t GetI32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(GetU32(bytes, at));
}

}  // namespace pictures
