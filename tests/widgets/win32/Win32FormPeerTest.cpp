#include <gtest/gtest.h>
#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TShape.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TStatusBar.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"
#include "platform/widgets/win32/FormMessages.h"
#include "platform/widgets/win32/NativePeers.h"
#include "platform/widgets/win32/Win32FormPeer.h"
#include "platform/widgets/win32/Win32Toolkit.h"

namespace {

using platform::TKey;
using platform::win32::TranslateFormMessage;
using platform::win32::WindowOf;

// A form of its own on the real window classes, at 96 dpi, with a message pump.
struct Win32Form : ::testing::Test {
    core::VirtualClock clock;
    platform::VirtualTimerScheduler timers{clock};
    platform::win32::Win32Toolkit toolkit{timers, platform::win32::Scale{96}};
    platform::TForm form{toolkit};

    Win32Form() {
        form.setClientSize(200, 120);
        form.move(20, 20);
    }
    ~Win32Form() override {
        // The last form's close asks the thread's loop to end; the next test has its own.
        MSG message;
        while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    HWND window() const { return WindowOf(form); }

    void pump() {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(0);
                return;
            }
            if (!TranslateFormMessage(message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    }
    void mouse(UINT message, int x, int y) {
        ::SendMessageW(window(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                       MAKELPARAM(x, y));
    }
    void click(int x, int y) {
        mouse(WM_MOUSEMOVE, x, y);
        mouse(WM_LBUTTONDOWN, x, y);
        mouse(WM_LBUTTONUP, x, y);
    }
    // What the window shows at a client point now.
    COLORREF pixel(int x, int y) const {
        const HDC dc = ::GetDC(window());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(window(), dc);
        return color;
    }
    bool key(HWND to, WPARAM virtualKey) {
        MSG message{to, WM_KEYDOWN, virtualKey, 1, 0, {}};
        return TranslateFormMessage(message);
    }
};

template <typename Control, typename... Args>
Control* place(platform::TForm& form, int left, int top, int width, int height, Args&&... args) {
    auto* control = new Control(form, std::forward<Args>(args)...);
    control->setGeometry(left, top, width, height);
    return control;
}

TEST_F(Win32Form, ThePaintedControlOnTopTakesTheMouseAndKeepsItWhilePressed) {
    // A flat button over a picture, as the arrows lie over the motor panels.
    auto* image = place<platform::TImage>(form, 10, 10, 100, 60);
    auto* button = place<platform::TSpeedButton>(form, 40, 20, 30, 20, std::string("Go"));
    int imageClicks = 0;
    int buttonClicks = 0;
    image->OnClick = [&] { ++imageClicks; };
    button->OnClick = [&] { ++buttonClicks; };

    click(50, 30);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(imageClicks, 0);

    click(15, 15);
    EXPECT_EQ(imageClicks, 1);

    // Pressed on the button, dragged off it over the picture and released there: the button
    // had the mouse all along, and a release off it clicks nothing.
    mouse(WM_LBUTTONDOWN, 50, 30);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(::GetCapture(), window());
    mouse(WM_MOUSEMOVE, 15, 15);
    EXPECT_FALSE(button->isDown());
    mouse(WM_LBUTTONUP, 15, 15);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(imageClicks, 1);
    EXPECT_EQ(::GetCapture(), nullptr);

    // Hidden, the button lets the picture below take its clicks; disabled, it takes them and
    // does nothing.
    button->hide();
    click(50, 30);
    EXPECT_EQ(imageClicks, 2);
    button->show();
    button->setEnabled(false);
    click(50, 30);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(imageClicks, 2);
}

TEST_F(Win32Form, HoverFollowsTheMouseFromControlToControl) {
    auto* left = place<platform::TSpeedButton>(form, 10, 10, 30, 20, std::string("A"));
    auto* right = place<platform::TSpeedButton>(form, 50, 10, 30, 20, std::string("B"));
    left->setFlat(true);
    right->setFlat(true);
    form.show();
    pump();
    mouse(WM_MOUSEMOVE, 20, 20);
    const COLORREF face = pixel(5, 5);
    // A flat button shows its frame only while the mouse is over it.
    ::UpdateWindow(window());
    EXPECT_NE(pixel(10, 10), face);
    EXPECT_EQ(pixel(50, 10), face);
    mouse(WM_MOUSEMOVE, 60, 20);
    ::UpdateWindow(window());
    EXPECT_EQ(pixel(10, 10), face);
    EXPECT_NE(pixel(50, 10), face);
    ::SendMessageW(window(), WM_MOUSELEAVE, 0, 0);
    ::UpdateWindow(window());
    EXPECT_EQ(pixel(50, 10), face);

    // A press keeps the others from lighting up until it is released over them.
    mouse(WM_MOUSEMOVE, 20, 20);
    mouse(WM_LBUTTONDOWN, 20, 20);
    mouse(WM_MOUSEMOVE, 60, 20);
    ::UpdateWindow(window());
    EXPECT_EQ(pixel(50, 10), face);
    mouse(WM_LBUTTONUP, 60, 20);
    ::UpdateWindow(window());
    EXPECT_NE(pixel(50, 10), face);
    EXPECT_EQ(pixel(10, 10), face);
}

TEST_F(Win32Form, TheCursorIsTheOneOfThePaintedControlUnderTheMouse) {
    auto* hand = place<platform::TSpeedButton>(form, 10, 10, 30, 20, std::string("A"));
    place<platform::TSpeedButton>(form, 50, 10, 30, 20, std::string("B"));
    hand->setCursor(platform::TCursor::HandPoint);
    form.show();
    pump();
    const HCURSOR handCursor = ::LoadCursorW(nullptr, IDC_HAND);
    const auto cursorAt = [&](int x, int y) {
        POINT at{x, y};
        ::ClientToScreen(window(), &at);
        ::SetCursorPos(at.x, at.y);
        ::SendMessageW(window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    EXPECT_EQ(cursorAt(20, 20), handCursor);
    EXPECT_NE(cursorAt(60, 20), handCursor);
    EXPECT_NE(cursorAt(100, 100), handCursor);
}

// The text each of the form's tooltips shows now.
std::vector<std::wstring> tooltipTexts(HWND form) {
    HWND tips = nullptr;
    for (HWND candidate = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
         candidate != nullptr;
         candidate = ::FindWindowExW(nullptr, candidate, TOOLTIPS_CLASSW, nullptr)) {
        if (::GetWindow(candidate, GW_OWNER) == form) {
            tips = candidate;
        }
    }
    std::vector<std::wstring> texts;
    if (tips == nullptr) {
        return texts;
    }
    const int count = int(::SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        ::SendMessageW(tips, TTM_ENUMTOOLSW, WPARAM(i), reinterpret_cast<LPARAM>(&tool));
        wchar_t text[256] = L"";
        tool.lpszText = text;
        ::SendMessageW(tips, TTM_GETTEXTW, WPARAM(std::size(text)),
                       reinterpret_cast<LPARAM>(&tool));
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(Win32Form, TooltipsShowTheHintsOfTheControlsWhoseHintsShow) {
    auto* painted = place<platform::TSpeedButton>(form, 10, 10, 30, 20, std::string("A"));
    auto* quiet = place<platform::TSpeedButton>(form, 50, 10, 30, 20, std::string("B"));
    auto* button = place<platform::TButton>(form, 10, 40, 80, 25, std::string("OK"));
    painted->setHint("Lock the keypad");
    painted->setShowHint(true);
    quiet->setHint("never shown");
    button->setHint("Send it");
    button->setShowHint(true);
    form.show();
    pump();
    auto texts = tooltipTexts(window());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"", L"Lock the keypad", L"Send it"}));

    // A hint set later shows as it is then; a hidden control has none.
    quiet->setShowHint(true);
    painted->hide();
    pump();
    texts = tooltipTexts(window());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Send it", L"never shown"}));
}

TEST_F(Win32Form, TheStatusBarShowsItsOwnColourAtOnce) {
    auto* bar = place<platform::TStatusBar>(form, 0, 100, 200, 20);
    bar->setPanelWidths({120, 50, 30});
    form.show();
    pump();
    // Between the panels' frames, where no text lies.
    const int x = 1;
    const int y = 110;
    EXPECT_EQ(pixel(x, y), RGB(0xC0, 0xC0, 0xC0));

    // A transfer dispatches no messages: the repaint must reach the screen by itself.
    bar->setColor(platform::clRed);
    bar->repaint();
    EXPECT_EQ(pixel(x, y), RGB(0xFF, 0, 0));
    bar->setColor(platform::clSilver);
    pump();
    EXPECT_EQ(pixel(x, y), RGB(0xC0, 0xC0, 0xC0));
}

// The gauge repaints so for each byte of a transfer; what else has changed shows only once the
// handler has returned, as nothing is dispatched before.
TEST_F(Win32Form, ARepaintShowsThatControlAtOnceAndNothingElse) {
    using Kind = platform::TShape::Kind;
    auto* repainted = place<platform::TShape>(form, 0, 0, 40, 40, Kind::Rectangle);
    auto* waiting = place<platform::TShape>(form, 60, 0, 40, 40, Kind::Rectangle);
    for (auto* shape : {repainted, waiting}) {
        shape->setBrushColor(platform::clWhite);
    }
    form.show();
    pump();
    ASSERT_EQ(pixel(20, 20), RGB(0xFF, 0xFF, 0xFF));

    for (auto* shape : {repainted, waiting}) {
        shape->setBrushColor(platform::clRed);
    }
    repainted->repaint();
    EXPECT_EQ(pixel(20, 20), RGB(0xFF, 0, 0));
    EXPECT_EQ(pixel(80, 20), RGB(0xFF, 0xFF, 0xFF));
    pump();
    EXPECT_EQ(pixel(80, 20), RGB(0xFF, 0, 0));
}

TEST_F(Win32Form, ShortcutsAreKeysOfTheWindowBeforeAnyControlSeesThem) {
    auto* button = place<platform::TButton>(form, 10, 10, 80, 25, std::string("OK"));
    int refreshes = 0;
    int buttonClicks = 0;
    button->OnClick = [&] { ++buttonClicks; };
    form.addShortCut({TKey::F5, platform::ssNone}, [&] { ++refreshes; });
    form.addShortCut({TKey::Space, platform::ssNone}, [&] { ++refreshes; });
    form.show();
    pump();

    EXPECT_TRUE(key(window(), VK_F5));
    EXPECT_TRUE(key(WindowOf(*button), VK_F5));
    // Space would press the focused button: the form's shortcut wins.
    EXPECT_TRUE(key(WindowOf(*button), VK_SPACE));
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(buttonClicks, 0);

    // Ctrl+O is one, O alone is none.
    int opens = 0;
    form.addShortCut({TKey::O, platform::ssCtrl}, [&] { ++opens; });
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(key(WindowOf(*button), 'O'));
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    key(WindowOf(*button), 'O');
    EXPECT_EQ(opens, 1);

    // Another key is no shortcut, and a window of no form is left alone.
    key(window(), VK_F6);
    EXPECT_EQ(refreshes, 3);
    const HWND stranger = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                            nullptr, nullptr, nullptr);
    EXPECT_FALSE(key(stranger, VK_F5));
    EXPECT_EQ(refreshes, 3);
    ::DestroyWindow(stranger);
}

TEST_F(Win32Form, TheFirstActivationFocusesTheFirstTabStopAndTabFollowsTheOrder) {
    auto* first = place<platform::TButton>(form, 10, 10, 80, 25, std::string("First"));
    auto* second = place<platform::TButton>(form, 10, 40, 80, 25, std::string("Second"));
    auto* third = place<platform::TButton>(form, 10, 70, 80, 25, std::string("Third"));
    int activations = 0;
    form.OnActivate = [&] { ++activations; };
    // Against the order they were made in, which no rotation of it matches.
    form.setTabOrder({third, second, first});
    form.show();
    pump();
    ASSERT_GE(activations, 1);
    EXPECT_TRUE(third->hasFocus());

    MSG tab{::GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_TRUE(TranslateFormMessage(tab));
    pump();
    EXPECT_TRUE(second->hasFocus());
    tab.hwnd = ::GetFocus();
    EXPECT_TRUE(TranslateFormMessage(tab));
    pump();
    EXPECT_TRUE(first->hasFocus());

    // Back from a box, the focus is where it was, and the form hears of the activation.
    const int before = activations;
    ::SendMessageW(window(), WM_ACTIVATE, WA_INACTIVE, 0);
    ::SetFocus(window());
    ::SendMessageW(window(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(activations, before + 1);
}

TEST_F(Win32Form, TheCloseButtonAsksTheFormFirst) {
    bool mayClose = false;
    int asked = 0;
    form.OnClose = [&](bool& canClose) {
        ++asked;
        canClose = mayClose;
    };
    form.show();
    pump();

    ::SendMessageW(window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form.isVisible());

    mayClose = true;
    ::SendMessageW(window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(form.isVisible());
    // The last window closed ends the message loop.
    MSG quit;
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Win32Form, TheWindowHasTheFormsClientSizeAtItsScale) {
    RECT client;
    ::GetClientRect(window(), &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 120);
    const LONG_PTR style = ::GetWindowLongPtrW(window(), GWL_STYLE);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), WS_MINIMIZEBOX | WS_MAXIMIZEBOX);

    core::VirtualClock otherClock;
    platform::VirtualTimerScheduler otherTimers{otherClock};
    platform::win32::Win32Toolkit doubled{otherTimers, platform::win32::Scale{192}};
    platform::TForm large{doubled};
    large.setClientSize(200, 120);
    ::GetClientRect(WindowOf(large), &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 240);
}

// Moved to a monitor of another DPI, the window goes where Windows suggests and keeps its client
// area: the form is drawn at the system's DPI everywhere.
TEST_F(Win32Form, AnotherMonitorsDpiMovesTheWindowAndKeepsItsClientArea) {
    RECT suggested{300, 200, 300 + 450, 200 + 300};
    ::SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT frame;
    RECT client;
    ::GetWindowRect(window(), &frame);
    ::GetClientRect(window(), &client);
    EXPECT_EQ(frame.left, 300);
    EXPECT_EQ(frame.top, 200);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 120);
}

}  // namespace
