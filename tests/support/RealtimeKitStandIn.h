#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct DBusConnection;

// A private message bus (dbus-daemon with a configuration of its own) with a stand-in for the
// RealtimeKit daemon on it: it answers MakeThreadRealtime by giving the thread round-robin
// priority as the daemon does (the tests run as root), or refuses when told to. Nothing of the
// system's own bus is involved; clients find this one through DBUS_SYSTEM_BUS_ADDRESS.
class RealtimeKitStandIn {
public:
    struct Call {
        std::uint64_t thread;
        std::uint32_t priority;
    };

    RealtimeKitStandIn(const std::string& folder, bool grants);
    ~RealtimeKitStandIn();
    RealtimeKitStandIn(const RealtimeKitStandIn&) = delete;
    RealtimeKitStandIn& operator=(const RealtimeKitStandIn&) = delete;

    // Empty when the bus could not be started.
    const std::string& address() const { return address_; }
    std::vector<Call> calls();

private:
    void serve();

    const bool grants_;
    pid_t daemon_ = -1;
    std::string address_;
    DBusConnection* connection_ = nullptr;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Call> calls_;
    std::thread serving_;
};
