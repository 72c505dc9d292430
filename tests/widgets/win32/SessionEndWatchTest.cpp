/*
 * Sends WM_ENDSESSION straight to the watch's window, found by its class name, and checks that the
 * callback runs for a session that really ends, and once even if told twice.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/widgets/win32/SessionEndWatch.h"

namespace {

TEST(SessionEndWatch, RunsOnceWhenTheSessionReallyEnds) {
    int ended = 0;
    const platform::win32::SessionEndWatch watch([&] { ++ended; });
    HWND window = FindWindowW(L"ZentrovaSessionWindow", nullptr);
    ASSERT_NE(window, nullptr);
    // A log-off that another program vetoed ends nothing.
    SendMessageW(window, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(ended, 0);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(ended, 1);
}

}  // namespace
