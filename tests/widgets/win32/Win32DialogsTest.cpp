/*
 * Puts up real message boxes and file dialogs and answers them from inside. The showing call
 * blocks until its box closes, so a BoxWatch is set up beforehand; its callback receives the box's
 * window, copies what the test needs and posts the answer that lets the call return. The
 * expectations then run on the copies, after the box is gone. Strings go to the dialogs as UTF-8
 * and are compared with the wide text the windows hold.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <functional>
#include <string>

#include "platform/os/WideText.h"
#include "platform/widgets/win32/Win32Dialogs.h"
#include "tests/widgets/win32/BoxFinder.h"

using platform::FileDialogKind;
using platform::TFileDialog;
using platform::win32::Win32Dialogs;
using win32test::BoxWatch;
using win32test::WindowText;

namespace {

constexpr const char* Title = "Zentrova v2.5beta1";
// The control id under which a message box keeps its text.
constexpr int TextControl = 0xFFFF;

struct SeenBox {
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    int defaultButton = 0;
    bool yes = false;
    bool no = false;
    bool ok = false;
    bool centred = false;
};

// Must run while the box is up, as everything is read from its live child windows. An absent icon
// or button leaves the field at its default.
SeenBox inspect(HWND box) {
    SeenBox seen;
    seen.caption = WindowText(box);
    seen.text = WindowText(GetDlgItem(box, TextControl));
    EnumChildWindows(
        box,
        [](HWND child, LPARAM lp) -> BOOL {
            auto& seen = *reinterpret_cast<SeenBox*>(lp);
            const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            // The low style bits hold one type number, not separate flags, so they are masked and
            // compared whole. A hidden icon control counts as no icon.
            if (lstrcmpiW(name, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
                IsWindowVisible(child)) {
                seen.icon = HICON(SendMessageW(child, STM_GETICON, 0, 0));
            }
            if (lstrcmpiW(name, L"Button") == 0 && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                seen.defaultButton = GetDlgCtrlID(child);
            }
            // TRUE keeps the enumeration going to the next child.
            return TRUE;
        },
        LPARAM(&seen));
    seen.yes = GetDlgItem(box, IDYES) != nullptr;
    seen.no = GetDlgItem(box, IDNO) != nullptr;
    seen.ok = GetDlgItem(box, IDOK) != nullptr;
    RECT frame;
    GetWindowRect(box, &frame);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Twice the distance between the two centres, which avoids losing half a pixel to integer
    // division. The limit of 2 thus allows one pixel either way: a frame from 100 to 301 in a work
    // area from 0 to 400 gives 1.
    const int dx = (frame.left + frame.right) - (work.left + work.right);
    const int dy = (frame.top + frame.bottom) - (work.top + work.bottom);
    seen.centred = dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
    return seen;
}

// Shows a box through `show`, notes what it looks like and presses `answer` on it.
SeenBox answerBox(const std::function<void()>& show, int answer) {
    SeenBox seen;
    const BoxWatch watch([&](HWND box) {
        seen = inspect(box);
        // Posted, not sent, so the click is handled after this callback has returned. The answer
        // must be a button the box has, otherwise nothing is pressed.
        PostMessageW(GetDlgItem(box, answer), BM_CLICK, 0, 0);
    });
    show();
    return seen;
}

struct BoxCase {
    const char* name;
    std::function<void(Win32Dialogs&)> show;
    std::wstring caption;
    std::wstring text;
    LPCWSTR icon;  // nullptr for none
    // Selects the whole button set: Yes and No with Yes as default, or OK alone.
    bool yesNo;
};

TEST(Win32Dialogs, EachBoxHasItsCaptionIconButtonsAndIsCentred) {
    Win32Dialogs dialogs(Title);
    // The error text goes in as the UTF-8 bytes C5 A1 and must show as U+0161. The exception text
    // gains a full stop that the caller did not give.
    const BoxCase cases[] = {
        {"message", [](Win32Dialogs& d) { d.showMessage("Jos neko je zauzeo COM2 port!"); },
         L"Zentrova v2.5beta1", L"Jos neko je zauzeo COM2 port!", nullptr, false},
        {"confirm", [](Win32Dialogs& d) { d.confirm("Da li hoces snimanje?"); }, L"Confirm",
         L"Da li hoces snimanje?", IDI_QUESTION, true},
        {"error", [](Win32Dialogs& d) { d.showError("Greska \xc5\xa1"); }, L"Error",
         L"Greska \u0161", IDI_ERROR, false},
        {"exception", [](Win32Dialogs& d) { d.showException("File not found"); },
         L"Zentrova v2.5beta1", L"File not found.", IDI_ERROR, false},
    };
    for (const BoxCase& box : cases) {
        SCOPED_TRACE(box.name);
        const SeenBox seen = answerBox([&] { box.show(dialogs); }, box.yesNo ? IDNO : IDOK);
        EXPECT_EQ(seen.caption, box.caption);
        EXPECT_EQ(seen.text, box.text);
        // System icons loaded without a module are shared, so equal handles mean the same icon and
        // none has to be destroyed.
        EXPECT_EQ(seen.icon, box.icon ? LoadIconW(nullptr, box.icon) : nullptr);
        EXPECT_EQ(seen.yes, box.yesNo);
        EXPECT_EQ(seen.no, box.yesNo);
        EXPECT_EQ(seen.ok, !box.yesNo);
        EXPECT_EQ(seen.defaultButton, box.yesNo ? IDYES : IDOK);
        EXPECT_TRUE(seen.centred);
    }
}

TEST(Win32Dialogs, ConfirmIsTrueOnlyForYes) {
    Win32Dialogs dialogs(Title);
    bool answer = false;
    // With Yes first, each answer has to flip the value left before it.
    answerBox([&] { answer = dialogs.confirm("?"); }, IDYES);
    EXPECT_TRUE(answer);
    answerBox([&] { answer = dialogs.confirm("?"); }, IDNO);
    EXPECT_FALSE(answer);
}

// The box keeps the thread's windows from input while it is up.
TEST(Win32Dialogs, ABoxDisablesTheThreadsWindowsWhileItIsUp) {
    // This window is never passed to the dialogs, so it is disabled only if the box blocks the
    // thread's windows and not just an owner.
    HWND form = CreateWindowExW(0, L"STATIC", L"form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(form, nullptr);
    Win32Dialogs dialogs(Title);
    // Starts as true so that the test also fails if the callback never runs.
    bool enabledMeanwhile = true;
    const BoxWatch watch([&](HWND box) {
        enabledMeanwhile = IsWindowEnabled(form) != FALSE;
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    dialogs.showMessage("x");
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(form));
    DestroyWindow(form);
}

// The path ends with a backslash, so a file name can be appended directly.
std::wstring tempFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    return path;
}

// cmb1 is the common dialog's list of file types.
std::vector<std::wstring> filterEntries(HWND box) {
    HWND combo = GetDlgItem(box, cmb1);
    std::vector<std::wstring> entries;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The reported length leaves out the closing NUL, which the copy writes too: a text of 3
        // needs 4 characters, and the resize cuts it back to 3.
        std::wstring entry(size_t(SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
        entry.resize(size_t(SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(entry.data()))));
        entries.push_back(entry);
    }
    return entries;
}

struct SeenFileDialog {
    std::vector<std::wstring> filters;
    // Counts from 0, whereas the settings' filterIndex counts from 1; -1 stands until the dialog
    // has been seen.
    int filterShown = -1;
    std::wstring nameShown;
};

// The name sits in a combo box or in a plain edit field, depending on the dialog; the first one
// present is read.
std::wstring nameControlText(HWND box) {
    for (int id : {cmb13, edt1}) {
        if (HWND control = GetDlgItem(box, id)) {
            return WindowText(control);
        }
    }
    return {};
}

// Runs the dialog; types `typed` into its name and confirms, or cancels when it is empty.
SeenFileDialog answerFileDialog(Win32Dialogs& dialogs, TFileDialog& settings, FileDialogKind kind,
                                const std::wstring& typed, bool& confirmed) {
    SeenFileDialog seen;
    const BoxWatch watch([&](HWND box) {
        seen.filters = filterEntries(box);
        seen.filterShown = int(SendMessageW(GetDlgItem(box, cmb1), CB_GETCURSEL, 0, 0));
        seen.nameShown = nameControlText(box);
        if (typed.empty()) {
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // Setting the text of a control the dialog lacks just fails, so both ids can be tried.
        for (int id : {cmb13, edt1}) {
            SetDlgItemTextW(box, id, typed.c_str());
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // Blocks until the posted command is handled. The settings are both input and result.
    confirmed = dialogs.execute(settings, kind);
    return seen;
}

TEST(Win32Dialogs, FileDialogsShowTheFilterAndGiveWideNamesAsUtf8) {
    Win32Dialogs dialogs(Title);
    TFileDialog settings{"Binarni fajlovi|*.bin|All files|*.*", "*.bin", "", 1};
    const std::wstring folder = tempFolder();
    bool confirmed = false;

    const SeenFileDialog first = answerFileDialog(dialogs, settings, FileDialogKind::Save,
                                                  folder + L"\u0160ara \u017e", confirmed);
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(first.filters.size(), 2u);
    // Only the beginning is compared, which leaves open whether the dialog adds the pattern to the
    // label.
    EXPECT_EQ(first.filters[0].rfind(L"Binarni fajlovi", 0), 0u);
    EXPECT_EQ(first.filters[1].rfind(L"All files", 0), 0u);
    EXPECT_EQ(first.filterShown, 0);
    // The default extension is added to a name typed without one.
    EXPECT_EQ(settings.fileName, platform::Narrow(folder) +
                                     "\xc5\xa0"
                                     "ara \xc5\xbe.bin");
    EXPECT_EQ(settings.filterIndex, 1);

    // Opened again with the name confirmed last; a cancel leaves name and filter as they were.
    settings.filterIndex = 2;
    // A copy to compare with, since execute may write to the settings it is given.
    const TFileDialog before = settings;
    const SeenFileDialog second =
        answerFileDialog(dialogs, settings, FileDialogKind::Open, L"", confirmed);
    EXPECT_FALSE(confirmed);
    // Filter 2 of the settings is position 1 in the list.
    EXPECT_EQ(second.filterShown, 1);
    // Searched for, not compared, as the field may show the name with or without folder and
    // extension.
    EXPECT_NE(second.nameShown.find(L"\u0160ara \u017e"), std::wstring::npos);
    EXPECT_EQ(settings.fileName, before.fileName);
    EXPECT_EQ(settings.filterIndex, before.filterIndex);
}

TEST(Win32Dialogs, WindowsFileFilterEndsEachPartWithANul) {
    // The length is given because the constructor would otherwise stop at the first NUL. The parts
    // take 16 + 6 + 10 + 4 characters with their NULs, and one more NUL ends the list, which makes
    // 37.
    EXPECT_EQ(platform::win32::WindowsFileFilter("Binarni fajlovi|*.bin|All files|*.*"),
              std::wstring(L"Binarni fajlovi\0*.bin\0All files\0*.*\0\0", 37));
}

}  // namespace
