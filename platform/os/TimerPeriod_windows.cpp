/*
 * Loads winmm at run time, requests a 1 ms timer period and undoes both on destruction. library_
 * is set only after every step has succeeded, so it alone tells the destructor whether there is
 * anything to undo.
 */
#include "platform/os/TimerPeriod.h"

#include <windows.h>

namespace platform {

namespace {

using PeriodCall = unsigned(WINAPI*)(unsigned);
constexpr unsigned Granted = 0;  // TIMERR_NOERROR

PeriodCall call(void* library, const char* name) {
    return reinterpret_cast<PeriodCall>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name)));
}

}  // namespace

OneMillisecondTimerPeriod::OneMillisecondTimerPeriod() {
    void* const library = LoadLibraryW(L"winmm.dll");
    if (library == nullptr) {
        return;
    }
    const PeriodCall begin = call(library, "timeBeginPeriod");
    // timeEndPeriod is looked up before the period is raised, because the destructor calls it
    // without a null check.
    if (begin == nullptr || call(library, "timeEndPeriod") == nullptr || begin(1) != Granted) {
        FreeLibrary(static_cast<HMODULE>(library));
        return;
    }
    library_ = library;
}

OneMillisecondTimerPeriod::~OneMillisecondTimerPeriod() {
    if (library_ != nullptr) {
        call(library_, "timeEndPeriod")(1);
        FreeLibrary(static_cast<HMODULE>(library_));
    }
}

}  // namespace platform
