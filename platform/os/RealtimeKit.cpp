#include "platform/os/RealtimeKit.h"

#include <dlfcn.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace platform {

namespace {

// The few parts of libdbus's stable C interface that the call needs, declared here: the
// programs are built without its headers and load it only when they ask.
struct DBusError {
    const char* name;
    const char* message;
    unsigned int flags : 5;
    void* padding;
};
struct DBusConnection;
struct DBusMessage;
constexpr int DBusBusSystem = 1;
constexpr int DBusTypeInvalid = 0;
constexpr int DBusTypeUint32 = 'u';
constexpr int DBusTypeUint64 = 't';

struct DBusLibrary {
    void (*errorInit)(DBusError*) = nullptr;
    void (*errorFree)(DBusError*) = nullptr;
    DBusConnection* (*busGetPrivate)(int, DBusError*) = nullptr;
    void (*setExitOnDisconnect)(DBusConnection*, std::uint32_t) = nullptr;
    DBusMessage* (*newMethodCall)(const char*, const char*, const char*, const char*) = nullptr;
    std::uint32_t (*appendArgs)(DBusMessage*, int, ...) = nullptr;
    DBusMessage* (*sendWithReplyAndBlock)(DBusConnection*, DBusMessage*, int, DBusError*) = nullptr;
    void (*messageUnref)(DBusMessage*) = nullptr;
    void (*connectionClose)(DBusConnection*) = nullptr;
    void (*connectionUnref)(DBusConnection*) = nullptr;
    std::string missing;
};

template <typename Function>
void bind(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr && missing.empty()) {
        missing = std::string("libdbus-1 has no ") + name;
    }
}

// Loaded once and kept: libdbus cannot be unloaded safely.
const DBusLibrary& dbusLibrary() {
    static const DBusLibrary library = [] {
        DBusLibrary loaded;
        void* handle = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            loaded.missing = dlerror();
            return loaded;
        }
        bind(handle, "dbus_error_init", loaded.errorInit, loaded.missing);
        bind(handle, "dbus_error_free", loaded.errorFree, loaded.missing);
        bind(handle, "dbus_bus_get_private", loaded.busGetPrivate, loaded.missing);
        bind(handle, "dbus_connection_set_exit_on_disconnect", loaded.setExitOnDisconnect,
             loaded.missing);
        bind(handle, "dbus_message_new_method_call", loaded.newMethodCall, loaded.missing);
        bind(handle, "dbus_message_append_args", loaded.appendArgs, loaded.missing);
        bind(handle, "dbus_connection_send_with_reply_and_block", loaded.sendWithReplyAndBlock,
             loaded.missing);
        bind(handle, "dbus_message_unref", loaded.messageUnref, loaded.missing);
        bind(handle, "dbus_connection_close", loaded.connectionClose, loaded.missing);
        bind(handle, "dbus_connection_unref", loaded.connectionUnref, loaded.missing);
        return loaded;
    }();
    return library;
}

// RealtimeKit's own default ceiling for RLIMIT_RTTIME; it refuses a process above it.
constexpr rlim_t RealtimeCpuHardUs = 200'000;
constexpr rlim_t RealtimeCpuSoftUs = 100'000;
// Answers come at once from a running daemon; a daemon that the bus starts first takes longer.
constexpr int CallTimeoutMs = 2000;

std::atomic<pid_t> realtimeThread{0};

// The soft limit's signal: the thread has run that long without blocking, so it goes back to
// normal priority before the hard limit ends the process.
void dropRealtime(int) {
    const sched_param normal{};
    sched_setscheduler(realtimeThread.load(), SCHED_OTHER | SCHED_RESET_ON_FORK, &normal);
}

std::string limitRealtimeCpu() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0) {
        return "cannot read RLIMIT_RTTIME";
    }
    const rlimit bounded{std::min(limit.rlim_cur, RealtimeCpuSoftUs),
                         std::min(limit.rlim_max, RealtimeCpuHardUs)};
    if (setrlimit(RLIMIT_RTTIME, &bounded) != 0) {
        return "cannot set RLIMIT_RTTIME";
    }
    struct sigaction action {};
    action.sa_handler = dropRealtime;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXCPU, &action, nullptr);
    return {};
}

}  // namespace

std::string MakeThreadRealtime(pid_t thread, int priority) {
    const DBusLibrary& dbus = dbusLibrary();
    if (!dbus.missing.empty()) {
        return dbus.missing;
    }
    if (std::string refused = limitRealtimeCpu(); !refused.empty()) {
        return refused;
    }
    realtimeThread = thread;
    DBusError error{};
    dbus.errorInit(&error);
    DBusConnection* bus = dbus.busGetPrivate(DBusBusSystem, &error);
    if (bus == nullptr) {
        std::string reason = error.message != nullptr ? error.message : "no system bus";
        dbus.errorFree(&error);
        return reason;
    }
    // libdbus would otherwise end the process if the bus went away.
    dbus.setExitOnDisconnect(bus, 0);
    std::string reason;
    DBusMessage* call =
        dbus.newMethodCall("org.freedesktop.RealtimeKit1", "/org/freedesktop/RealtimeKit1",
                           "org.freedesktop.RealtimeKit1", "MakeThreadRealtime");
    const std::uint64_t threadId = std::uint64_t(thread);
    const std::uint32_t wanted = std::uint32_t(priority);
    if (call == nullptr || !dbus.appendArgs(call, DBusTypeUint64, &threadId, DBusTypeUint32,
                                            &wanted, DBusTypeInvalid)) {
        reason = "out of memory";
    } else if (DBusMessage* reply = dbus.sendWithReplyAndBlock(bus, call, CallTimeoutMs, &error)) {
        dbus.messageUnref(reply);
    } else {
        reason = error.message != nullptr ? error.message : "no answer";
        dbus.errorFree(&error);
    }
    if (call != nullptr) {
        dbus.messageUnref(call);
    }
    dbus.connectionClose(bus);
    dbus.connectionUnref(bus);
    return reason;
}

}  // namespace platform
