/*
 * Carries the CommApi calls straight to the Win32 functions of the same purpose and turns their
 * BOOL results into bool. The object keeps no state of its own: handles and buffers belong to the
 * caller, and the reason for a failure stays in the calling thread's last error until it is
 * fetched with lastError().
 */
#include "platform/os/CommApi.h"

namespace platform {

namespace {

class SystemComm final : public CommApi {
public:
    HANDLE createFile(const std::string& name) override {
        return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    bool closeHandle(HANDLE handle) override { return CloseHandle(handle) != 0; }
    bool getCommState(HANDLE handle, DCB& dcb) override {
        // GetCommState expects the structure's size to be filled in before the call.
        dcb.DCBlength = sizeof dcb;
        return GetCommState(handle, &dcb) != 0;
    }
    bool setCommState(HANDLE handle, const DCB& dcb) override {
        // SetCommState takes a non-const pointer, so it gets a copy and the caller's settings stay
        // untouched.
        DCB copy = dcb;
        return SetCommState(handle, &copy) != 0;
    }
    bool getCommTimeouts(HANDLE handle, COMMTIMEOUTS& timeouts) override {
        return GetCommTimeouts(handle, &timeouts) != 0;
    }
    bool setCommTimeouts(HANDLE handle, const COMMTIMEOUTS& timeouts) override {
        COMMTIMEOUTS copy = timeouts;
        return SetCommTimeouts(handle, &copy) != 0;
    }
    bool purgeComm(HANDLE handle, DWORD flags) override { return PurgeComm(handle, flags) != 0; }
    bool escapeCommFunction(HANDLE handle, DWORD function) override {
        return EscapeCommFunction(handle, function) != 0;
    }
    bool clearCommError(HANDLE handle, DWORD& errors, COMSTAT& status) override {
        return ClearCommError(handle, &errors, &status) != 0;
    }
    bool readFile(HANDLE handle, void* buffer, DWORD size, DWORD& read) override {
        // No OVERLAPPED is passed because createFile opens without FILE_FLAG_OVERLAPPED; the call
        // blocks as the handle's timeouts dictate.
        return ReadFile(handle, buffer, size, &read, nullptr) != 0;
    }
    bool writeFile(HANDLE handle, const void* data, DWORD size, DWORD& written) override {
        return WriteFile(handle, data, size, &written, nullptr) != 0;
    }
    DWORD lastError() override { return GetLastError(); }
    int threadPriority() override { return GetThreadPriority(GetCurrentThread()); }
    bool setThreadPriority(int priority) override {
        return SetThreadPriority(GetCurrentThread(), priority) != 0;
    }
};

}  // namespace

CommApi& SystemCommApi() {
    // Built on the first call and shared by all callers.
    static SystemComm comm;
    return comm;
}

}  // namespace platform
