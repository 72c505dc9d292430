/*
 * Finds the first icon group in the executable's resources and loads it at the requested pixel
 * size, giving nullptr when there is none.
 */
#include "platform/widgets/win32/ProgramIcon.h"

namespace platform::win32 {

namespace {

BOOL CALLBACK takeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPCWSTR*>(found) = name;
    return FALSE;
}

}  // namespace

HICON ProgramIcon(int size) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    LPCWSTR name = nullptr;
    ::EnumResourceNamesW(instance, RT_GROUP_ICON, takeFirstName, reinterpret_cast<LONG_PTR>(&name));
    if (name == nullptr) {
        return nullptr;
    }
    // A shared icon belongs to the system, so callers must not destroy it.
    return static_cast<HICON>(::LoadImageW(instance, name, IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace platform::win32
