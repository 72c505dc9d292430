#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/os/CommApi.h"

namespace platform {

// A serial device as a scripted system has it.
struct ScriptedComDevice {
    DCB line{};
    COMMTIMEOUTS timeouts{};
    std::deque<std::uint8_t> input;  // received, not yet read
    // The CE_ flags the next ClearCommError reports, and clears: the line errors of the bytes
    // in `input`, or a break that left no byte.
    DWORD errors = 0;
    // Bytes on their way, each with the virtual time at which the driver has it and the CE_
    // flags it comes with.
    struct Arrival {
        std::int64_t atNs;
        std::uint8_t byte;
        DWORD errors = 0;
    };
    std::deque<Arrival> arriving;
    std::vector<std::uint8_t> output;  // written
    // Called after each write, so that a scripted unit can answer.
    std::function<void(ScriptedComDevice& device)> onWrite;
};

// Test double of the comm calls: every call is recorded in `calls`, devices are scripted by
// the name they are opened with, and a read that waits for bytes that do not come advances
// the virtual clock by its time-out instead of waiting.
class ScriptedCommApi final : public CommApi {
public:
    explicit ScriptedCommApi(core::VirtualClock& clock) : clock_(clock) {}

    std::map<std::string, ScriptedComDevice> devices;
    // Names whose open fails, with the error.
    std::map<std::string, DWORD> openErrors;
    // Calls ("SetCommState", "PurgeComm") that fail, with the error, on every device.
    std::map<std::string, DWORD> refusals;
    // Calls in order: "CreateFileA COM2:", "SetCommState COM2: 4800 8N1 dtr=1 rts=1". Reads of
    // the driver's status are left out: every line status read makes one.
    std::vector<std::string> calls;
    int priority = THREAD_PRIORITY_NORMAL;

    // The adapter behind `name` is pulled: every call on its handles fails with `error`.
    void unplug(const std::string& name, DWORD error);
    // The calls from `first` on, joined by "; ".
    std::string callsFrom(std::size_t first = 0) const;
    // Whether a handle opened on `name` is still open.
    bool isOpen(const std::string& name) const;

    HANDLE createFile(const std::string& name) override;
    bool closeHandle(HANDLE handle) override;
    bool getCommState(HANDLE handle, DCB& dcb) override;
    bool setCommState(HANDLE handle, const DCB& dcb) override;
    bool getCommTimeouts(HANDLE handle, COMMTIMEOUTS& timeouts) override;
    bool setCommTimeouts(HANDLE handle, const COMMTIMEOUTS& timeouts) override;
    bool purgeComm(HANDLE handle, DWORD flags) override;
    bool escapeCommFunction(HANDLE handle, DWORD function) override;
    bool clearCommError(HANDLE handle, DWORD& errors, COMSTAT& status) override;
    bool readFile(HANDLE handle, void* buffer, DWORD size, DWORD& read) override;
    bool writeFile(HANDLE handle, const void* data, DWORD size, DWORD& written) override;
    DWORD lastError() override { return lastError_; }
    int threadPriority() override;
    bool setThreadPriority(int value) override;

    static std::string describe(const DCB& line);
    static std::string describe(const COMMTIMEOUTS& timeouts);

private:
    // The device behind an open handle, or nullptr with the call's error set.
    ScriptedComDevice* device(HANDLE handle, const std::string& call, std::string& name);
    // Moves what has arrived by now into the device's input.
    void deliver(ScriptedComDevice& com);
    void take(ScriptedComDevice& com, std::uint8_t* bytes, DWORD size, DWORD& read);
    bool fail(DWORD error);

    core::VirtualClock& clock_;
    std::map<std::uintptr_t, std::string> open_;
    std::map<std::string, DWORD> unplugged_;
    std::uintptr_t nextHandle_ = 0x100;
    DWORD lastError_ = 0;
};

}  // namespace platform
