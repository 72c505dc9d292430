#include "platform/widgets/win32/Win32Dialogs.h"

#include <windows.h>

#include <commdlg.h>

#include <stdexcept>

#include "platform/os/SystemErrorText.h"
#include "platform/os/WideText.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* CentredProperty = L"ZentrovaCentred";
// Long paths included.
constexpr DWORD FileNameCapacity = 32768;

bool isDialogBox(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return lstrcmpW(className, L"#32770") == 0;
}

using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

// comdlg32 brings shell32 and COM along, a good part of the start-up under Wine: it is loaded
// at the first file dialog, from the system folder only.
FileDialogFunction fileDialogFunction(FileDialogKind kind) {
    static const HMODULE library =
        LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const FARPROC function =
        library == nullptr
            ? nullptr
            : GetProcAddress(
                  library, kind == FileDialogKind::Save ? "GetSaveFileNameW" : "GetOpenFileNameW");
    if (function == nullptr) {
        throw std::runtime_error("The file dialog is not available: " +
                                 SystemErrorText(GetLastError()));
    }
    return reinterpret_cast<FileDialogFunction>(reinterpret_cast<void (*)()>(function));
}

void centreOnScreen(HWND box) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT frame;
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
        !GetWindowRect(box, &frame)) {
        return;
    }
    const RECT& work = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(box, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A message box is activated once it has its final size, before it is first drawn; later
// activations (the operator switching back to it) leave it where it is.
LRESULT CALLBACK centreOnActivation(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wp);
        if (isDialogBox(box) && GetPropW(box, CentredProperty) == nullptr) {
            SetPropW(box, CentredProperty, HANDLE(1));
            centreOnScreen(box);
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

UINT iconStyle(TBoxIcon icon) {
    switch (icon) {
        case TBoxIcon::None:
            break;
        case TBoxIcon::Question:
            return MB_ICONQUESTION;
        case TBoxIcon::Error:
            return MB_ICONERROR;
    }
    return 0;
}

UINT buttonStyle(const TMessageBox& box) {
    if (box.buttons == TBoxButtons::Ok) {
        return MB_OK;
    }
    return MB_YESNO | (box.defaultButton == TBoxAnswer::No ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
}

int messageBox(const std::string& caption, const std::string& text, UINT style) {
    HHOOK hook = SetWindowsHookExW(WH_CBT, centreOnActivation, nullptr, GetCurrentThreadId());
    // Without an owner, task-modal disables every window of the thread while the box is up.
    const int answer =
        MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), style | MB_TASKMODAL);
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
    }
    return answer;
}

// The window the file dialog belongs to: the active one, or else the thread's first visible
// top-level window, so that the dialog is modal to it.
HWND ownerWindow() {
    if (HWND active = GetActiveWindow()) {
        return active;
    }
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lp) -> BOOL {
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
                // The taskbar button's window shows nothing itself: its form is meant.
                *reinterpret_cast<HWND*>(lp) = GetLastActivePopup(window);
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

}  // namespace

TBoxAnswer Win32Dialogs::showBox(const TMessageBox& box) {
    switch (messageBox(box.caption, box.text, buttonStyle(box) | iconStyle(box.icon))) {
        case IDYES:
            return TBoxAnswer::Yes;
        case IDNO:
            return TBoxAnswer::No;
        default:
            return TBoxAnswer::Ok;
    }
}

std::optional<TFileDialogAnswer> Win32Dialogs::showFileDialog(const TFileDialogRequest& request) {
    const std::wstring filter = WindowsFileFilter(request.filter);
    const std::wstring suffix = Widen(request.defaultSuffix);
    std::wstring name = Widen(request.fileName);
    if (name.size() >= FileNameCapacity) {
        name.clear();
    }
    name.resize(FileNameCapacity, L'\0');

    OPENFILENAMEW settings{};
    settings.lStructSize = sizeof settings;
    settings.hwndOwner = ownerWindow();
    settings.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
    settings.nFilterIndex = DWORD(request.filterIndex > 0 ? request.filterIndex : 1);
    settings.lpstrFile = name.data();
    settings.nMaxFile = FileNameCapacity;
    // The system's dialog adds the suffix to a typed name itself.
    settings.lpstrDefExt = suffix.empty() ? nullptr : suffix.c_str();
    // The working folder stays where it was, as a relative ZENTROVA_TRACE needs it.
    settings.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR |
                     (request.promptOverwrite ? DWORD(OFN_OVERWRITEPROMPT) : 0) |
                     (request.mustExist ? DWORD(OFN_FILEMUSTEXIST) : 0);
    if (!fileDialogFunction(request.kind)(&settings)) {
        return std::nullopt;
    }
    return TFileDialogAnswer{Narrow(std::wstring(name.c_str())), int(settings.nFilterIndex)};
}

std::wstring WindowsFileFilter(const std::string& filter) {
    std::wstring windows;
    for (const wchar_t c : Widen(filter)) {
        windows.push_back(c == L'|' ? L'\0' : c);
    }
    windows.push_back(L'\0');
    windows.push_back(L'\0');
    return windows;
}

}  // namespace platform::win32
