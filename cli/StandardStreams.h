#pragma once

#include <cstddef>
#include <cstdint>

namespace cli {

// A pattern file on standard input or output, byte for byte. Each fails with ExitFile and the
// system's reason.

// Reads up to `size` bytes, fewer only at the end of the input.
std::size_t ReadStandardInput(std::uint8_t* data, std::size_t size);
void WriteStandardOutput(const std::uint8_t* data, std::size_t size);

}  // namespace cli
