/*
 * Runs a dbus-daemon as a child process, owns the RealtimeKit name on it and answers
 * MakeThreadRealtime from a background thread. The constructor goes from configuration file to
 * fork, address, connection, name and thread; a pipe, daemon or connection that fails leaves the
 * address empty and no thread running. The serving thread shares the recorded calls, under the
 * mutex, and the stop flag with the test's threads. The destructor joins that thread before it
 * closes the connection, and ends the daemon last.
 */
#include "tests/support/RealtimeKitStandIn.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

constexpr const char* KitName = "org.freedesktop.RealtimeKit1";

// Any user may connect, own a name and call anything: the clients run as nobody.
void writeConfiguration(const std::string& path, const std::string& socket) {
    std::ofstream(path)
        << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path=)"
        << socket << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
}

}  // namespace

RealtimeKitStandIn::RealtimeKitStandIn(const std::string& folder, bool grants) : grants_(grants) {
    // Clients under another user need search permission on the folder to reach the socket in it.
    chmod(folder.c_str(), 0755);
    const std::string configuration = folder + "/bus.conf";
    writeConfiguration(configuration, folder + "/bus");
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return;
    }
    daemon_ = fork();
    if (daemon_ == 0) {
        ::close(pipe[0]);
        umask(0);  // the socket must take connections from other users
        const int log = ::open((folder + "/bus.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 2);
        const std::string printAddress = "--print-address=" + std::to_string(pipe[1]);
        execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nopidfile",
               ("--config-file=" + configuration).c_str(), printAddress.c_str(), nullptr);
        // Reached only when execlp fails. The exit closes the child's write end, so the parent
        // reads end of file and gives up instead of blocking.
        _exit(127);
    }
    ::close(pipe[1]);
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
        address_.append(buffer, std::size_t(n));
        if (address_.find('\n') != std::string::npos) {
            break;
        }
    }
    ::close(pipe[0]);
    if (address_.empty()) {
        return;
    }
    address_.erase(address_.find('\n'));
    DBusError error;
    dbus_error_init(&error);
    // Private, so nothing else in the process shares it and the destructor may close it.
    connection_ = dbus_connection_open_private(address_.c_str(), &error);
    if (connection_ == nullptr || !dbus_bus_register(connection_, &error) ||
        dbus_bus_request_name(connection_, KitName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        dbus_error_free(&error);
        // The connection and the daemon are left as they are; the destructor still runs and cleans
        // them up.
        address_.clear();
        return;
    }
    serving_ = std::thread([this] { serve(); });
}

RealtimeKitStandIn::~RealtimeKitStandIn() {
    stop_ = true;
    if (serving_.joinable()) {
        serving_.join();
    }
    if (connection_ != nullptr) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
    // After a failed pipe or fork this is -1, which kill would take as every process it may
    // signal.
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
    }
}

std::vector<RealtimeKitStandIn::Call> RealtimeKitStandIn::calls() {
    const std::lock_guard lock(mutex_);
    return calls_;
}

void RealtimeKitStandIn::serve() {
    // The 50 ms limit bounds how long the destructor waits for the stop flag to be seen.
    while (!stop_ && dbus_connection_read_write(connection_, 50)) {
        while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
            dbus_uint64_t thread = 0;
            dbus_uint32_t priority = 0;
            if (dbus_message_is_method_call(message, KitName, "MakeThreadRealtime") &&
                dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT64, &thread, DBUS_TYPE_UINT32,
                                      &priority, DBUS_TYPE_INVALID)) {
                {
                    // Recorded before the decision and the reply: refused calls are listed too,
                    // and a client that has its answer finds its call here.
                    const std::lock_guard lock(mutex_);
                    calls_.push_back({thread, priority});
                }
                sched_param raised{};
                raised.sched_priority = int(priority);
                // Linux takes a thread id here, so one thread is raised; a kernel refusal gets the
                // same error reply as `grants_` being false.
                const bool granted =
                    grants_ &&
                    sched_setscheduler(pid_t(thread), SCHED_RR | SCHED_RESET_ON_FORK, &raised) == 0;
                DBusMessage* reply = granted
                                         ? dbus_message_new_method_return(message)
                                         : dbus_message_new_error(message, DBUS_ERROR_ACCESS_DENIED,
                                                                  "Operation not permitted");
                dbus_connection_send(connection_, reply, nullptr);
                dbus_connection_flush(connection_);
                dbus_message_unref(reply);
            }
            // Popped messages belong to this loop; other kinds are dropped unanswered.
            dbus_message_unref(message);
        }
    }
}
