// The operator at zentrova.exe's window from another program in the same Wine prefix: each
// argument is one step, done in order; the first that cannot be done ends the run with 1.
//   wait                  until the window is shown
//   until:X,Y,RRGGBB      until the window's client pixel X,Y has that colour
//   until-not:X,Y,RRGGBB  until it has another
//   click:X,Y             a left click at client X,Y, on the painted controls
//   press:CAPTION         a click on the native button or check box with that caption
//   answer:CAPTION,ID     the box with that caption answered with the button ID (1 OK, 6 Yes, 7 No)
//   says:CAPTION,TEXT     until a box with that caption shows a text that holds TEXT
//   lists:A|B|...         until the window's port list holds exactly these items
//   save:NAME             the file dialog answered with NAME
//   close                 the window's close button
//   gone                  until the program has closed the window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr DWORD StepTimeoutMs = 60000;
// The file dialog's name field: a combo box in the explorer style, an edit in the old one.
constexpr int NameCombo = 0x47C;
constexpr int NameEdit = 0x480;

HWND form() {
    return FindWindowW(L"ZentrovaForm", nullptr);
}

bool waitFor(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > StepTimeoutMs) {
            return false;
        }
        Sleep(50);
    }
    return true;
}

std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// A shown dialog of the program's, with that caption, or any when the caption is empty.
HWND findDialog(const std::wstring& caption, int needsControl) {
    struct Search {
        std::wstring caption;
        int control;
        HWND found;
    } search{caption, needsControl, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            wchar_t kind[16] = {};
            GetClassNameW(window, kind, 16);
            if (std::wstring(kind) != L"#32770" || !IsWindowVisible(window) ||
                (!s.caption.empty() && textOf(window) != s.caption) ||
                (s.control != 0 && GetDlgItem(window, s.control) == nullptr &&
                 GetDlgItem(window, NameEdit) == nullptr)) {
                return TRUE;
            }
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// As the screen shows it: another program's window surface is not ours to read.
COLORREF pixel(int x, int y) {
    POINT at{x, y};
    ClientToScreen(form(), &at);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

COLORREF rgb(unsigned long hex) {
    return RGB((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
}

bool click(int x, int y) {
    HWND window = form();
    const LPARAM at = MAKELPARAM(x, y);
    return PostMessageW(window, WM_MOUSEMOVE, 0, at) &&
           PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at) &&
           PostMessageW(window, WM_LBUTTONUP, 0, at);
}

// The form's first native child of that class (as GetClassName names it) and, unless it is
// empty, with that caption.
HWND child(const std::wstring& kind, const std::wstring& caption) {
    struct Search {
        std::wstring kind;
        std::wstring caption;
        HWND found;
    } search{kind, caption, nullptr};
    EnumChildWindows(
        form(),
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (lstrcmpiW(name, s.kind.c_str()) != 0 ||
                (!s.caption.empty() && textOf(window) != s.caption)) {
                return TRUE;
            }
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A native child takes no click posted to the form: it is pressed itself.
bool press(const std::wstring& caption) {
    HWND button = child(L"Button", caption);
    return button != nullptr && PostMessageW(button, BM_CLICK, 0, 0);
}

bool answer(const std::wstring& caption, int id) {
    HWND box = nullptr;
    if (!waitFor([&] { return (box = findDialog(caption, 0)) != nullptr; })) {
        return false;
    }
    return PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

bool says(const std::wstring& caption, const std::wstring& text) {
    struct Search {
        std::wstring text;
        bool found;
    };
    return waitFor([&] {
        HWND box = findDialog(caption, 0);
        Search search{text, false};
        if (box != nullptr) {
            EnumChildWindows(
                box,
                [](HWND window, LPARAM param) -> BOOL {
                    auto& s = *reinterpret_cast<Search*>(param);
                    wchar_t kind[16] = {};
                    GetClassNameW(window, kind, 16);
                    s.found = lstrcmpiW(kind, L"Static") == 0 &&
                              textOf(window).find(s.text) != std::wstring::npos;
                    return s.found ? FALSE : TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
        }
        return search.found;
    });
}

std::wstring portList() {
    HWND combo = child(L"ComboBox", L"");
    std::wstring items;
    const LRESULT count = combo == nullptr ? 0 : SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t item[64] = {};
        if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 64) {
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        }
        items += (i == 0 ? L"" : L"|") + std::wstring(item);
    }
    return items;
}

bool save(const std::wstring& name) {
    HWND box = nullptr;
    if (!waitFor([&] { return (box = findDialog(L"", NameCombo)) != nullptr; })) {
        return false;
    }
    for (int id : {NameCombo, NameEdit}) {
        if (HWND field = GetDlgItem(box, id)) {
            SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    return PostMessageW(box, WM_COMMAND, IDOK, 0);
}

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

bool step(const std::string& command) {
    const std::size_t colon = command.find(':');
    const std::string verb = command.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : command.substr(colon + 1);
    int x = 0;
    int y = 0;
    unsigned long colour = 0;
    if (verb == "wait") {
        return waitFor([] { return form() != nullptr && IsWindowVisible(form()); });
    }
    if (verb == "until" || verb == "until-not") {
        if (std::sscanf(rest.c_str(), "%d,%d,%lx", &x, &y, &colour) != 3) {
            return false;
        }
        const bool same = verb == "until";
        const bool seen = waitFor([&] { return (pixel(x, y) == rgb(colour)) == same; });
        if (!seen) {
            const COLORREF now = pixel(x, y);
            std::printf("pixel %d,%d is %02X%02X%02X\n", x, y, GetRValue(now), GetGValue(now),
                        GetBValue(now));
        }
        return seen;
    }
    if (verb == "click") {
        return std::sscanf(rest.c_str(), "%d,%d", &x, &y) == 2 && click(x, y);
    }
    if (verb == "press") {
        return press(wide(rest));
    }
    if (verb == "answer") {
        const std::size_t comma = rest.rfind(',');
        return comma != std::string::npos &&
               answer(wide(rest.substr(0, comma)), std::atoi(rest.c_str() + comma + 1));
    }
    if (verb == "says") {
        const std::size_t comma = rest.find(',');
        return comma != std::string::npos &&
               says(wide(rest.substr(0, comma)), wide(rest.substr(comma + 1)));
    }
    if (verb == "lists") {
        const std::wstring wanted = wide(rest);
        const bool seen = waitFor([&] { return portList() == wanted; });
        if (!seen) {
            std::printf("the port list is \"%ls\"\n", portList().c_str());
        }
        return seen;
    }
    if (verb == "save") {
        return save(wide(rest));
    }
    if (verb == "close") {
        return PostMessageW(form(), WM_CLOSE, 0, 0);
    }
    if (verb == "gone") {
        return waitFor([] { return form() == nullptr; });
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!step(argv[i])) {
            std::printf("step %d failed: %s\n", i, argv[i]);
            return 1;
        }
        std::printf("done: %s\n", argv[i]);
        std::fflush(stdout);
    }
    return 0;
}
