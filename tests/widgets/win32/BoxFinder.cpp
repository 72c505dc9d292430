/*
 * Finds the calling thread's visible dialog box and lets a timer hand it to a callback. The
 * callback sits in one file-wide slot that a BoxWatch fills and its destructor empties, so just
 * one watch may live at a time.
 */
#include "tests/widgets/win32/BoxFinder.h"

namespace win32test {

namespace {

constexpr const wchar_t* HandledProperty = L"ZentrovaTestHandled";
std::function<void(HWND)>* current = nullptr;

}  // namespace

HWND FindThreadBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lp) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(lp) = window;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

std::wstring WindowText(HWND window) {
    // One extra place for the terminator GetWindowTextW writes; the resize then drops it.
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

BoxWatch::BoxWatch(std::function<void(HWND box)> act) {
    current = new std::function<void(HWND)>(std::move(act));
    timer_ = SetTimer(nullptr, 0, 20, &BoxWatch::onTimer);
}

BoxWatch::~BoxWatch() {
    KillTimer(nullptr, timer_);
    delete current;
    current = nullptr;
}

void CALLBACK BoxWatch::onTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindThreadBox();
    if (current == nullptr || box == nullptr || GetPropW(box, HandledProperty) != nullptr) {
        return;
    }
    // Marked before the call: a callback that pumps messages lets the timer fire again on the same
    // box.
    SetPropW(box, HandledProperty, HANDLE(1));
    (*current)(box);
}

}  // namespace win32test
