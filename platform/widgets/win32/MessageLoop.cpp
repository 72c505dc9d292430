#include "platform/widgets/win32/MessageLoop.h"

#include <windows.h>

#include "platform/widgets/win32/FormMessages.h"

namespace platform::win32 {

int RunMessageLoop() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            return int(message.wParam);
        }
        // Only an invalid window or message pointer fails, neither of which is passed here.
        if (got == -1) {
            return 1;
        }
        if (TranslateFormMessage(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace platform::win32
