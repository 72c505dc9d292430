/*
 * Registers a window class for the running executable, with its first icon group loaded at the
 * system's large and small icon sizes. A program without icons still gets its class, with null
 * icon handles.
 */
#include "platform/widgets/win32/ProgramWindowClass.h"

namespace platform::win32 {

namespace {

BOOL CALLBACK takeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPCWSTR*>(found) = name;
    // Stopping the enumeration here is what keeps the first name; going on would overwrite it.
    return FALSE;
}

HICON programIcon(HINSTANCE instance, int size) {
    LPCWSTR name = nullptr;
    ::EnumResourceNamesW(instance, RT_GROUP_ICON, takeFirstName, reinterpret_cast<LONG_PTR>(&name));
    if (name == nullptr) {
        return nullptr;
    }
    return static_cast<HICON>(::LoadImageW(instance, name, IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace

ATOM RegisterProgramWindowClass(const wchar_t* name, WNDPROC procedure) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // The zeroed background brush means Windows erases nothing, so the procedure has to paint the
    // whole client area.
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    type.hIcon = programIcon(instance, ::GetSystemMetrics(SM_CXICON));
    type.hIconSm = programIcon(instance, ::GetSystemMetrics(SM_CXSMICON));
    type.lpszClassName = name;
    return ::RegisterClassExW(&type);
}

}  // namespace platform::win32
