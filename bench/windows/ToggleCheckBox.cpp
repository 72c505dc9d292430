// Clicks the check box of zentrova.exe's window whose caption is the argument, from another
// program in the same Wine prefix: a native child window takes no click posted to the form.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    std::wstring caption;
    HWND found;
};

BOOL CALLBACK matchCaption(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    wchar_t kind[16] = {};
    wchar_t text[64] = {};
    GetClassNameW(window, kind, 16);
    GetWindowTextW(window, text, 64);
    if (lstrcmpiW(kind, L"Button") == 0 && search.caption == text) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    HWND form = FindWindowW(L"ZentrovaForm", nullptr);
    if (argc != 2 || form == nullptr) {
        std::printf("usage: zentrova-bench-toggle CAPTION, with zentrova.exe's window shown\n");
        return 1;
    }
    const std::string caption = argv[1];
    Search search{std::wstring(caption.begin(), caption.end()), nullptr};
    EnumChildWindows(form, matchCaption, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        std::printf("no check box %s\n", argv[1]);
        return 1;
    }
    return PostMessageW(search.found, BM_CLICK, 0, 0) ? 0 : 1;
}
