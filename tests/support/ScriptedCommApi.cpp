/*
 * Plays the Win32 comm calls over devices held in memory. An open handle leads to a name and the
 * name to a device; calls on a handle, except closing it, share one lookup that also applies
 * unplugged adapters and scripted refusals. Scheduled bytes enter a device's input during status
 * and read calls, once the virtual clock has reached their time. A failing call leaves its error
 * for lastError(), and a later success does not reset it.
 */
#include "tests/support/ScriptedCommApi.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

std::uintptr_t key(HANDLE handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

// Parity indexes the letters, so 2 gives E, and 5 or more gives '?'. One and a half stop bits also
// show as 1, and a DTR or RTS mode other than plain enable shows as 0.
std::string ScriptedCommApi::describe(const DCB& line) {
    static constexpr char parities[] = "NOEMS";
    return std::to_string(line.BaudRate) + ' ' + std::to_string(line.ByteSize) +
           (line.Parity < 5 ? parities[line.Parity] : '?') +
           (line.StopBits == TWOSTOPBITS ? '2' : '1') +
           " dtr=" + (line.fDtrControl == DTR_CONTROL_ENABLE ? '1' : '0') +
           " rts=" + (line.fRtsControl == RTS_CONTROL_ENABLE ? '1' : '0');
}

// Read time-outs only, as interval/multiplier/constant: a read that never waits shows as
// 4294967295/0/0. The write time-outs are not shown.
std::string ScriptedCommApi::describe(const COMMTIMEOUTS& timeouts) {
    return std::to_string(timeouts.ReadIntervalTimeout) + '/' +
           std::to_string(timeouts.ReadTotalTimeoutMultiplier) + '/' +
           std::to_string(timeouts.ReadTotalTimeoutConstant);
}

// The handles stay in `open_`, so isOpen() remains true until they are closed.
void ScriptedCommApi::unplug(const std::string& name, DWORD error) {
    unplugged_[name] = error;
}

std::string ScriptedCommApi::callsFrom(std::size_t first) const {
    std::string text;
    // A test can note calls.size() before an action and pass it here; with nothing recorded since,
    // the text is empty.
    for (std::size_t i = first; i < calls.size(); ++i) {
        text += (text.empty() ? "" : "; ") + calls[i];
    }
    return text;
}

bool ScriptedCommApi::isOpen(const std::string& name) const {
    return std::any_of(open_.begin(), open_.end(),
                       [&](const auto& entry) { return entry.second == name; });
}

// Looks only at the front, so arrivals must be queued in time order: with times 10, 30, 20 and the
// clock at 20, only the first moves. Error flags add up until clearCommError takes them.
void ScriptedCommApi::deliver(ScriptedComDevice& com) {
    while (!com.arriving.empty() && com.arriving.front().atNs <= clock_.nowNs()) {
        com.input.push_back(com.arriving.front().byte);
        com.errors |= com.arriving.front().errors;
        com.arriving.pop_front();
    }
}

// Counts on from the caller's `read`, so a second call appends after the bytes already taken. The
// caller sets it to 0 first.
void ScriptedCommApi::take(ScriptedComDevice& com, std::uint8_t* bytes, DWORD size, DWORD& read) {
    deliver(com);
    while (read < size && !com.input.empty()) {
        bytes[read++] = com.input.front();
        com.input.pop_front();
    }
}

bool ScriptedCommApi::fail(DWORD error) {
    lastError_ = error;
    return false;
}

// An unknown handle is checked first and leaves `name` empty. An unplugged device comes before a
// refusal of the call, so its error wins when both are scripted; in both cases `name` is filled in
// for the log.
ScriptedComDevice* ScriptedCommApi::device(HANDLE handle, const std::string& call,
                                           std::string& name) {
    const auto it = open_.find(key(handle));
    if (it == open_.end()) {
        fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    name = it->second;
    if (const auto gone = unplugged_.find(name); gone != unplugged_.end()) {
        fail(gone->second);
        return nullptr;
    }
    if (const auto refused = refusals.find(call); refused != refusals.end()) {
        fail(refused->second);
        return nullptr;
    }
    return &devices[name];
}

// The attempt is recorded whatever comes of it. A scripted open error wins over a missing device,
// and a name can be open only once at a time.
HANDLE ScriptedCommApi::createFile(const std::string& name) {
    calls.push_back("CreateFileA " + name);
    if (const auto it = openErrors.find(name); it != openErrors.end()) {
        fail(it->second);
        return INVALID_HANDLE_VALUE;
    }
    if (!devices.contains(name)) {
        fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (isOpen(name)) {
        fail(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Opening again means the adapter is back. No older handle on this name is open at this point,
    // so none comes back to life.
    unplugged_.erase(name);
    open_[nextHandle_] = name;
    // Numbers are not reused, so a closed handle stays invalid.
    return reinterpret_cast<HANDLE>(nextHandle_++);
}

// Bypasses device(), so a handle on an unplugged adapter can still be closed. An unknown handle
// fails without being recorded.
bool ScriptedCommApi::closeHandle(HANDLE handle) {
    const auto it = open_.find(key(handle));
    if (it == open_.end()) {
        return fail(ERROR_INVALID_HANDLE);
    }
    calls.push_back("CloseHandle " + it->second);
    open_.erase(it);
    return true;
}

bool ScriptedCommApi::getCommState(HANDLE handle, DCB& dcb) {
    std::string name;
    ScriptedComDevice* com = device(handle, "GetCommState", name);
    // Recorded after the lookup, which supplies the name, but before the failure return, so failed
    // calls are in the log too. The other calls on a device keep this order.
    calls.push_back("GetCommState " + name);
    if (com == nullptr) {
        return false;
    }
    dcb = com->line;
    dcb.DCBlength = sizeof dcb;
    return true;
}

bool ScriptedCommApi::setCommState(HANDLE handle, const DCB& dcb) {
    std::string name;
    ScriptedComDevice* com = device(handle, "SetCommState", name);
    calls.push_back("SetCommState " + name + ' ' + describe(dcb));
    if (com == nullptr) {
        return false;
    }
    com->line = dcb;
    return true;
}

bool ScriptedCommApi::getCommTimeouts(HANDLE handle, COMMTIMEOUTS& timeouts) {
    std::string name;
    ScriptedComDevice* com = device(handle, "GetCommTimeouts", name);
    calls.push_back("GetCommTimeouts " + name);
    if (com == nullptr) {
        return false;
    }
    timeouts = com->timeouts;
    return true;
}

bool ScriptedCommApi::setCommTimeouts(HANDLE handle, const COMMTIMEOUTS& timeouts) {
    std::string name;
    ScriptedComDevice* com = device(handle, "SetCommTimeouts", name);
    calls.push_back("SetCommTimeouts " + name + ' ' + describe(timeouts));
    if (com == nullptr) {
        return false;
    }
    com->timeouts = timeouts;
    return true;
}

bool ScriptedCommApi::purgeComm(HANDLE handle, DWORD flags) {
    std::string name;
    ScriptedComDevice* com = device(handle, "PurgeComm", name);
    calls.push_back("PurgeComm " + name + ((flags & PURGE_RXCLEAR) != 0 ? " rx" : "") +
                    ((flags & PURGE_TXCLEAR) != 0 ? " tx" : ""));
    if (com == nullptr) {
        return false;
    }
    // PURGE_TXCLEAR is only recorded; `output` keeps all that was written.
    if ((flags & PURGE_RXCLEAR) != 0) {
        com->input.clear();
    }
    return true;
}

// Shows up in `calls` alone: the device's line settings stay as they were. A function without a
// name here is recorded by its number.
bool ScriptedCommApi::escapeCommFunction(HANDLE handle, DWORD function) {
    static const std::map<DWORD, std::string> names{
        {SETDTR, "SETDTR"}, {CLRDTR, "CLRDTR"}, {SETRTS, "SETRTS"}, {CLRRTS, "CLRRTS"}};
    std::string name;
    ScriptedComDevice* com = device(handle, "EscapeCommFunction", name);
    const auto it = names.find(function);
    calls.push_back("EscapeCommFunction " + name + ' ' +
                    (it != names.end() ? it->second : std::to_string(function)));
    return com != nullptr;
}

bool ScriptedCommApi::clearCommError(HANDLE handle, DWORD& errors, COMSTAT& status) {
    std::string name;
    ScriptedComDevice* com = device(handle, "ClearCommError", name);
    if (com == nullptr) {
        calls.push_back("ClearCommError " + name);
        return false;
    }
    // Delivery comes first, so that the flags and the queue length include bytes due by now. The
    // exchange reports each flag once.
    deliver(*com);
    errors = std::exchange(com->errors, 0);
    status = COMSTAT{};
    status.cbInQue = static_cast<DWORD>(com->input.size());
    return true;
}

bool ScriptedCommApi::readFile(HANDLE handle, void* buffer, DWORD size, DWORD& read) {
    std::string name;
    ScriptedComDevice* com = device(handle, "ReadFile", name);
    read = 0;
    if (com == nullptr) {
        calls.push_back("ReadFile " + name);
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    take(*com, bytes, size, read);
    // A read that returns at once (interval MAXDWORD, no totals) never waits.
    const COMMTIMEOUTS& t = com->timeouts;
    const bool waits = !(t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                         t.ReadTotalTimeoutConstant == 0);
    if (read == size || !waits) {
        return true;
    }
    // Constant plus multiplier times the size asked for, in ms: 50 + 10 * 4 gives 90 ms, or
    // 90,000,000 ns.
    const std::int64_t deadline =
        clock_.nowNs() +
        std::int64_t{t.ReadTotalTimeoutConstant + t.ReadTotalTimeoutMultiplier * size} * 1'000'000;
    const std::int64_t start = clock_.nowNs();
    // Jumps the clock from one arrival to the next; take() has emptied what was due, so each step
    // goes forward. A byte due exactly at the deadline still counts. From time 0 with a 90 ms
    // deadline, arrivals at 20 and 95 ms yield one byte.
    while (read < size && !com->arriving.empty() && com->arriving.front().atNs <= deadline) {
        clock_.advanceNs(com->arriving.front().atNs - clock_.nowNs());
        take(*com, bytes, size, read);
    }
    // A full read stops the clock at its last byte, a short one at the deadline. Running out of
    // time is still success, with `read` below `size`.
    if (read < size) {
        clock_.advanceNs(deadline - clock_.nowNs());
    }
    calls.push_back("ReadFile " + name + " waited " +
                    std::to_string((clock_.nowNs() - start) / 1000) + " us");
    return true;
}

bool ScriptedCommApi::writeFile(HANDLE handle, const void* data, DWORD size, DWORD& written) {
    std::string name;
    ScriptedComDevice* com = device(handle, "WriteFile", name);
    written = 0;
    if (com == nullptr) {
        calls.push_back("WriteFile " + name);
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    com->output.insert(com->output.end(), bytes, bytes + size);
    written = size;
    // Runs before writeFile returns and with the bytes already in `output`, so an answer it queues
    // is there for the next read. A successful write is not in `calls` and takes no virtual time.
    if (com->onWrite) {
        com->onWrite(*com);
    }
    return true;
}

int ScriptedCommApi::threadPriority() {
    calls.push_back("GetThreadPriority");
    return priority;
}

bool ScriptedCommApi::setThreadPriority(int value) {
    calls.push_back("SetThreadPriority " + std::to_string(value));
    // No handle is involved, so the refusal is looked up here rather than in device(). A refused
    // call leaves `priority` unchanged.
    if (const auto refused = refusals.find("SetThreadPriority"); refused != refusals.end()) {
        return fail(refused->second);
    }
    priority = value;
    return true;
}

}  // namespace platform
