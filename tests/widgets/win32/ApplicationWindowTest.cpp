/*
 * Checks how the taskbar button's window and the form it owns share showing, minimising,
 * restoring, closing and the end of the session. The tests that need the windows on screen show
 * the button's window first, then the form, and pump the thread's queue before looking at either.
 * Most of them then send a real window message to one of the two and check both. A sent message
 * has been handled when the call returns, while pump() carries out whatever was posted meanwhile.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/Clock.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"
#include "platform/widgets/win32/ApplicationWindow.h"
#include "platform/widgets/win32/Win32FormPeer.h"
#include "platform/widgets/win32/Win32Toolkit.h"

namespace {

using platform::win32::WindowOf;

// A form owned by the taskbar button's window, as the program has them.
struct ApplicationWindowTest : ::testing::Test {
    // The order of these members matters: the toolkit is built from the timers and the address of
    // application, so both stand before it. The form, built on the toolkit, is destroyed before
    // all of them.
    platform::win32::ApplicationWindow application{"Zentrova v2.5beta1"};
    core::VirtualClock clock;
    platform::VirtualTimerScheduler timers{clock};
    platform::win32::Win32Toolkit toolkit{timers, platform::win32::Scale{96}, &application};
    platform::TForm form{toolkit};
    int activations = 0;

    ApplicationWindowTest() {
        form.setCaption("Zentrova v2.5beta1 - Serial Communication");
        form.setClientSize(200, 120);
        form.OnActivate = [this] { ++activations; };
    }
    // The tests share the thread's queue, so a WM_QUIT still waiting here would turn up in the
    // next test's messages. Taking it off is all that is needed, hence the empty loop.
    ~ApplicationWindowTest() override {
        MSG message;
        while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    HWND button() const { return application.window(); }
    HWND window() const { return WindowOf(form); }
    // Returns as soon as the queue is empty. A WM_QUIT does not end this loop; it is taken off
    // like any other message.
    void pump() {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    // A title longer than 127 characters would come back cut, the last place being the
    // terminator's.
    static std::wstring text(HWND window) {
        wchar_t text[128] = {};
        ::GetWindowTextW(window, text, 128);
        return text;
    }
};

TEST_F(ApplicationWindowTest, TheButtonsWindowHasTheTitleAndOwnsTheForm) {
    application.show(SW_SHOWNORMAL);
    form.show();
    pump();

    EXPECT_EQ(text(button()), L"Zentrova v2.5beta1");
    EXPECT_EQ(text(window()), L"Zentrova v2.5beta1 - Serial Communication");
    EXPECT_EQ(::GetWindow(window(), GW_OWNER), button());
    // A button of its own needs an unowned, shown window that is no tool window; the form, owned,
    // gets none unless it asks for one.
    EXPECT_TRUE(::IsWindowVisible(button()));
    EXPECT_EQ(::GetWindow(button(), GW_OWNER), nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(button(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(::GetWindowLongPtrW(window(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    RECT frame;
    ::GetWindowRect(button(), &frame);
    EXPECT_TRUE(::IsRectEmpty(&frame)) << "the button's window is never seen itself";
    EXPECT_TRUE(::IsWindowVisible(window()));
    EXPECT_EQ(activations, 1);
}

// The command goes to the form, but the minimised state shows on the button's window and the form
// is only hidden. That is why IsIconic is asked of one and IsWindowVisible of the other.
TEST_F(ApplicationWindowTest, MinimisingTheFormHidesItUntilTheButtonRestoresIt) {
    application.show(SW_SHOWNORMAL);
    form.show();
    pump();

    ::SendMessageW(window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    pump();
    EXPECT_TRUE(::IsIconic(button()));
    EXPECT_FALSE(::IsWindowVisible(window()));

    ::SendMessageW(button(), WM_SYSCOMMAND, SC_RESTORE, 0);
    pump();
    EXPECT_FALSE(::IsIconic(button()));
    EXPECT_TRUE(::IsWindowVisible(window()));
    EXPECT_EQ(::GetActiveWindow(), window());
}

// Started minimised, the form is first shown, and activated, when the operator restores it.
TEST_F(ApplicationWindowTest, StartedMinimisedTheFormWaitsForTheRestore) {
    application.show(SW_SHOWMINNOACTIVE);
    form.show();
    pump();
    EXPECT_TRUE(::IsIconic(button()));
    EXPECT_FALSE(::IsWindowVisible(window()));
    EXPECT_EQ(activations, 0);

    ::SendMessageW(button(), WM_SYSCOMMAND, SC_RESTORE, 0);
    pump();
    EXPECT_TRUE(::IsWindowVisible(window()));
    EXPECT_EQ(activations, 1);
}

TEST_F(ApplicationWindowTest, TheButtonsCloseIsTheForms) {
    application.show(SW_SHOWNORMAL);
    form.show();
    pump();
    int asked = 0;
    form.OnClose = [&](bool& canClose) {
        ++asked;
        // Refusing keeps the form on screen, which the second half of the test needs.
        canClose = false;
    };

    ::SendMessageW(button(), WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(::IsWindowVisible(window()));

    // While a box holds the form, the close waits for the operator's answer there.
    ::EnableWindow(window(), FALSE);
    ::SendMessageW(button(), WM_CLOSE, 0, 0);
    pump();
    EXPECT_EQ(asked, 1);
    ::EnableWindow(window(), TRUE);
}

TEST_F(ApplicationWindowTest, TheSessionsEndRunsOnceWhenTheSessionReallyEnds) {
    int ended = 0;
    application.onSessionEnd([&] { ++ended; });
    // A log-off that another program vetoed ends nothing.
    ::SendMessageW(button(), WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(ended, 0);
    ::SendMessageW(button(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    ::SendMessageW(button(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(ended, 1);
}

}  // namespace
