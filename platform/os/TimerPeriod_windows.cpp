#include "platform/os/TimerPeriod.h"

#include <windows.h>

namespace platform {

namespace {

using PeriodCall = unsigned(WINAPI*)(unsigned);
constexpr unsigned Granted = 0;  // TIMERR_NOERROR

PeriodCall call(HMODULE library, const char* name) {
    return reinterpret_cast<PeriodCall>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

PeriodCall call(void* function) {
    return reinterpret_cast<PeriodCall>(function);
}

}  // namespace

OneMillisecondTimerPeriod::OneMillisecondTimerPeriod() {
    const HMODULE library = LoadLibraryW(L"winmm.dll");
    if (library == nullptr) {
        return;
    }
    const PeriodCall begin = call(library, "timeBeginPeriod");
    const PeriodCall end = call(library, "timeEndPeriod");
    if (begin == nullptr || end == nullptr || begin(1) != Granted) {
        FreeLibrary(library);
        return;
    }
    library_ = library;
    end_ = reinterpret_cast<void*>(end);
}

OneMillisecondTimerPeriod::~OneMillisecondTimerPeriod() {
    if (end_ != nullptr) {
        call(end_)(1);
    }
    if (library_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(library_));
    }
}

}  // namespace platform
