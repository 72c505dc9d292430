#pragma once

#include <windows.h>

namespace platform::win32 {

// For each message before TranslateMessage and DispatchMessage: the form that owns the
// message's window takes its shortcut keys before any control sees them, then the dialog
// navigation (Tab, the arrows among buttons). True when the message was taken.
bool TranslateFormMessage(MSG& message);

}  // namespace platform::win32
