#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/LinuxOs.h"
#include "tests/support/RealtimeKitStandIn.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {

std::string policyName(int policy) {
    // Linux reports the reset-on-fork flag in the same number as the policy. Unless it is masked
    // out, a thread raised with that flag would match no case and be shown as a bare number.
    switch (policy & ~SCHED_RESET_ON_FORK) {
        case SCHED_OTHER:
            return "other";
        case SCHED_FIFO:
            return "fifo";
        case SCHED_RR:
            return "rr";
        default:
            return std::to_string(policy);
    }
}

// On the bus at `address`: two exchanges' worth of entering and leaving real-time priority, and
// what the thread had meanwhile.
std::string twoExchanges(const std::string& address, const std::string& errors) {
    // The address is set before LinuxOs is made, so that a bus connection it opens goes to the
    // test's bus and not to the machine's own.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This replaces standard error for the whole process, as setenv above changes its whole
    // environment, so the function belongs in a child and not in the test process itself.
    dup2(err, 2);
    platform::LinuxOs os(platform::ComDeviceAssignment{});
    std::ostringstream seen;
    seen << "thread " << gettid();
    for (int exchange = 0; exchange < 2; ++exchange) {
        const bool entered = os.enterRealtime();
        seen << " | " << (entered ? "raised" : "normal") << " "
             << policyName(sched_getscheduler(0));
        // Leaving is paired with a successful entry only; after a refusal there is nothing to put
        // back.
        if (entered) {
            os.leaveRealtime();
        }
        seen << ", after " << policyName(sched_getscheduler(0));
    }
    return seen.str();
}

// RLIMIT_RTPRIO for the test's children, put back afterwards.
class RtprioLimit {
public:
    explicit RtprioLimit(rlim_t rtprio) {
        getrlimit(RLIMIT_RTPRIO, &saved_);
        // The hard limit is set along with the soft one, so an unprivileged child, which inherits
        // both, cannot raise its own limit past this value.
        const rlimit limit{rtprio, rtprio};
        set_ = setrlimit(RLIMIT_RTPRIO, &limit) == 0;
    }
    // False where root may not raise it (a container without CAP_SYS_RESOURCE).
    bool set() const { return set_; }
    // Putting back a hard limit that was lowered is itself a raise, so this needs the same
    // privilege as setting it did.
    ~RtprioLimit() { setrlimit(RLIMIT_RTPRIO, &saved_); }
    RtprioLimit(const RtprioLimit&) = delete;
    RtprioLimit& operator=(const RtprioLimit&) = delete;

private:
    rlimit saved_{};
    bool set_ = false;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The dialout group's limit: each exchange raised and put back, RealtimeKit not asked.
TEST(RealtimePriority, TheLimitRaisesEachExchangeAndPutsItBack) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "sets another user's RLIMIT_RTPRIO: needs root";
    }
    TempDir dir;
    giveToUnprivileged(dir.file(""));
    RealtimeKitStandIn kit(dir.file(""), true);
    ASSERT_FALSE(kit.address().empty()) << "dbus-daemon did not start";
    const RtprioLimit limit(10);
    if (!limit.set()) {
        GTEST_SKIP() << "root may not raise RLIMIT_RTPRIO here (no CAP_SYS_RESOURCE)";
    }
    const auto seen =
        runUnprivileged([&] { return twoExchanges(kit.address(), dir.file("stderr")); });
    ASSERT_TRUE(seen.has_value());
    // The text before the first " | " holds the thread id, which differs from run to run, so it is
    // cut off before the comparison.
    EXPECT_EQ(seen->substr(seen->find(" | ")),
              " | raised fifo, after other | raised fifo, after other");
    EXPECT_TRUE(kit.calls().empty());
    EXPECT_EQ(fileText(dir.file("stderr")), "");
}

TEST(RealtimePriority, OnceFromRealtimeKitWhereTheLimitIsZeroAndARefusalIsSaidOnce) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the stand-in raises another user's thread as the daemon does: needs root";
    }
    struct Case {
        const char* name;
        bool running;
        bool grants;
        const char* exchanges;  // after the thread's id
        std::size_t calls;
        const char* said;  // on stderr, once; empty: nothing
    };
    const Case cases[] = {
        // RealtimeKit limits how often it may be asked: what it grants is kept.
        {"granted", true, true, " | raised rr, after rr | raised rr, after rr", 1, ""},
        {"refused", true, false, " | normal other, after other | normal other, after other", 1,
         "RLIMIT_RTPRIO is 0; RealtimeKit: Operation not permitted"},
        {"no bus", false, false, " | normal other, after other | normal other, after other", 0,
         "RLIMIT_RTPRIO is 0; RealtimeKit: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        giveToUnprivileged(dir.file(""));
        RealtimeKitStandIn kit(dir.file(""), c.grants);
        ASSERT_FALSE(kit.address().empty()) << "dbus-daemon did not start";
        const std::string address =
            c.running ? kit.address() : "unix:path=" + dir.file("no-bus-here");
        const auto seen =
            runUnprivileged([&] { return twoExchanges(address, dir.file("stderr")); });
        ASSERT_TRUE(seen.has_value());
        // "thread " is 7 characters long, so the search starts at the first digit of the id and
        // stops at the space after it: "thread 123 | raised" gives "thread 123".
        const std::string thread = seen->substr(0, seen->find(' ', 7));
        EXPECT_EQ(seen->substr(thread.size()), c.exchanges);
        const auto calls = kit.calls();
        ASSERT_EQ(calls.size(), c.calls);
        for (const auto& call : calls) {
            EXPECT_EQ("thread " + std::to_string(call.thread), thread);
            EXPECT_EQ(call.priority, 10u);
        }
        const std::string errors = fileText(dir.file("stderr"));
        if (*c.said == '\0') {
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
            // Two exchanges failed but only one line may be written, so the reason is not repeated
            // for each exchange.
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        }
    }
}

// RealtimeKit serves only a process whose real-time threads cannot hog a processor.
TEST(RealtimePriority, RealtimeKitsGrantBoundsTheTimeTheThreadMayRunWithoutBlocking) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the stand-in raises another user's thread as the daemon does: needs root";
    }
    TempDir dir;
    giveToUnprivileged(dir.file(""));
    RealtimeKitStandIn kit(dir.file(""), true);
    ASSERT_FALSE(kit.address().empty()) << "dbus-daemon did not start";
    const RtprioLimit none(0);
    const auto limit = runUnprivileged([&] {
        twoExchanges(kit.address(), dir.file("stderr"));
        rlimit rttime{};
        getrlimit(RLIMIT_RTTIME, &rttime);
        return std::to_string(rttime.rlim_cur) + " " + std::to_string(rttime.rlim_max);
    });
    // RLIMIT_RTTIME counts microseconds: the soft limit is 100 ms and the hard limit 200 ms of
    // processor time without a blocking call. It is read after both exchanges, so it is still in
    // force once they are over.
    EXPECT_EQ(limit, "100000 200000");
}

}  // namespace
