#pragma once

#include <windows.h>

#include <string>

namespace platform {

// The system calls that claim a serial device and carry a UART's registers over it, one
// interface so that tests can script the device.
class CommApi {
public:
    virtual ~CommApi() = default;

    // Opens `name` for reading and writing, with no sharing, existing device only.
    virtual HANDLE createFile(const std::string& name) = 0;
    virtual bool closeHandle(HANDLE handle) = 0;
    virtual bool getCommState(HANDLE handle, DCB& dcb) = 0;
    virtual bool setCommState(HANDLE handle, const DCB& dcb) = 0;
    virtual bool getCommTimeouts(HANDLE handle, COMMTIMEOUTS& timeouts) = 0;
    virtual bool setCommTimeouts(HANDLE handle, const COMMTIMEOUTS& timeouts) = 0;
    virtual bool purgeComm(HANDLE handle, DWORD flags) = 0;
    virtual bool escapeCommFunction(HANDLE handle, DWORD function) = 0;
    virtual bool clearCommError(HANDLE handle, DWORD& errors, COMSTAT& status) = 0;
    virtual bool readFile(HANDLE handle, void* buffer, DWORD size, DWORD& read) = 0;
    virtual bool writeFile(HANDLE handle, const void* data, DWORD size, DWORD& written) = 0;
    // The calling thread's last error, as GetLastError() gives it after a failed call.
    virtual DWORD lastError() = 0;
    // The calling thread's priority; THREAD_PRIORITY_ERROR_RETURN when it cannot be read.
    virtual int threadPriority() = 0;
    virtual bool setThreadPriority(int priority) = 0;
};

// The system's own.
CommApi& SystemCommApi();

}  // namespace platform
