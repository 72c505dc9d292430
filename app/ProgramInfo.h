/*
 * Declares the check for the help and version options and holds the help texts, for the window and
 * the demo, each with a separate Windows wording. A caller passes the text that fits its program
 * as `help`.
 */
#pragma once

#include <optional>

namespace app {

// --help or --version anywhere on the command line: prints the text or "PROGRAM 2.5beta1" and
// gives the exit status, before any window or display is needed. nullopt otherwise.
std::optional<int> ProgramInfo(int argc, char** argv, const char* program, const char* help);

// The raw strings are printed exactly as laid out here, and fputs() adds no line end, so the last
// line break before the closing mark has to stay.
inline constexpr const char* WindowHelp =
    R"(usage: zentrova [--help] [--version] [Qt options]

Drives the laser unit on COM2 (or COM1) from one window.

Environment:
  ZENTROVA_COM1, ZENTROVA_COM2  the serial device for that COM name (default /dev/ttyS0 and
                                /dev/ttyS1); then the UART is carried over that device
  ZENTROVA_TRACE=FILE           every port write, read and pause is appended to FILE with its
                                monotonic time

For backups and scripts, see zentrova-cli --help.
)";

// The COM variables are absent because the demo's unit is simulated.
inline constexpr const char* DemoHelp =
    R"(usage: zentrova-demo [--help] [--version] [Qt options]

The Zentrova window with a simulated laser unit on COM2: no hardware, rights or set-up.

Environment:
  ZENTROVA_TRACE=FILE  every port write, read and pause is appended to FILE with its
                       monotonic time
)";

// Unlike WindowHelp, this lists neither Qt options nor the COM device variables.
inline constexpr const char* WindowsWindowHelp =
    R"(usage: zentrova [--help] [--version]

Drives the laser unit on COM2 (or COM1) from one window, through the Windows serial driver.

Environment:
  ZENTROVA_TRACE=FILE  every port write, read and pause is appended to FILE with its
                       monotonic time

For backups and scripts, see zentrova-cli --help.
)";

// Differs from DemoHelp only in the usage line, so other changes belong in both.
inline constexpr const char* WindowsDemoHelp =
    R"(usage: zentrova-demo [--help] [--version]

The Zentrova window with a simulated laser unit on COM2: no hardware, rights or set-up.

Environment:
  ZENTROVA_TRACE=FILE  every port write, read and pause is appended to FILE with its
                       monotonic time
)";

}  // namespace app
