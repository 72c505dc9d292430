/*
 * Looks up the system's message for a Win32 error code and trims its end, falling back to the bare
 * number when no text is left.
 */
#include "platform/os/SystemErrorText.h"

#include <windows.h>

namespace platform {

std::string SystemErrorText(unsigned long error) {
    char text[512];
    // No insert arguments are passed, so placeholders such as %1 must stay in the text unexpanded.
    DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    // The system ends its messages with a line break.
    while (length > 0 &&
           (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) {
        --length;
    }
    if (length == 0) {
        return "system error " + std::to_string(error);
    }
    return std::string(text, length);
}

}  // namespace platform
