// What any window costs under Wine, for the bench to set beside zentrova.exe: the same kind of
// top-level window with one common control, the same manifest and icon, which on its first
// activation sends the unit its probe on COM2 as zentrova.exe does, waits for the answer and ends a
// second and a half later. With --desktop it keeps Wine's desktop up for the bench's runs.
#include <windows.h>

#include <commctrl.h>

namespace {

constexpr UINT_PTR EndTimer = 1;
bool probed = false;

void probe() {
    const HANDLE port = ::CreateFileW(L"\\\\.\\COM2", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        return;
    }
    DCB line{};
    line.DCBlength = sizeof(line);
    ::GetCommState(port, &line);
    line.BaudRate = CBR_4800;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    ::SetCommState(port, &line);
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = 100;
    ::SetCommTimeouts(port, &timeouts);
    // The probe's frame, a byte and a pause at a time, as the unit takes it.
    const BYTE frame[] = {0x45, 0, 0};
    for (const BYTE byte : frame) {
        DWORD written = 0;
        ::WriteFile(port, &byte, 1, &written, nullptr);
        ::Sleep(5);
    }
    BYTE answer = 0;
    DWORD read = 0;
    ::ReadFile(port, &answer, 1, &read, nullptr);
    ::CloseHandle(port);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !probed) {
                probed = true;
                probe();
                ::SetTimer(window, EndTimer, 1500, nullptr);
            }
            break;
        case WM_TIMER:
            ::DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int show) {
    // With --desktop it only holds on to the desktop, until it is killed: on Windows the desktop
    // is there before any program starts, and Wine would otherwise start its desktop process for
    // a run, or not, depending on whether the last run's is still closing.
    if (::lstrcmpA(arguments, "--desktop") == 0) {
        ::GetDesktopWindow();
        ::Sleep(INFINITE);
    }
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
    WNDCLASSW type{};
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    type.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    type.lpszClassName = L"ZentrovaBenchBareWindow";
    ::RegisterClassW(&type);
    const HWND window = ::CreateWindowExW(0, type.lpszClassName, L"bare window",
                                          WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 184, 55, 450,
                                          520, nullptr, nullptr, instance, nullptr);
    ::CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, 10, 10, 185,
                      33, window, nullptr, instance, nullptr);
    ::ShowWindow(window, show);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
