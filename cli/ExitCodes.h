#pragma once

namespace cli {

// What a script can tell from the exit status; --help lists the same.
inline constexpr int ExitOk = 0;
inline constexpr int ExitUnit = 1;      // no answer, a byte without a reply, a failed verification
inline constexpr int ExitUsage = 2;     // a bad command line
inline constexpr int ExitNoDevice = 3;  // the device or the port I/O cannot be had
inline constexpr int ExitFile = 4;      // a pattern file or the exchange log cannot be used

}  // namespace cli
