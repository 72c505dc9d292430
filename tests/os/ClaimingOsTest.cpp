/*
 * Drives platform::ClaimingOs through a derived system that writes device opens, closes and timed
 * waits into a list owned by the test. The first test follows claim numbers through failed opens,
 * losses, releases and a repeated claim; the second follows a pause through its work, its wait and
 * its report. The list outlives the system, so closes made during destruction can be checked too.
 * Time is a virtual clock, so waits end at exact values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/os/ClaimingOs.h"

namespace {

// A system whose devices and clock are scripted, every call on them written down.
class ScriptedSystem final : public platform::ClaimingOs {
public:
    // COM3: is left out of the assignment on purpose: claiming it must fail without an open being
    // written down.
    explicit ScriptedSystem(std::vector<std::string>& calls)
        : ClaimingOs({{"COM1:", "one"}, {"COM2:", "two"}}), calls_(calls) {}
    // The release has to happen in this destructor. Once it has finished, a virtual call from the
    // base class no longer reaches closeComDevice here, and the final close would not be recorded.
    ~ScriptedSystem() override { releaseAll(); }

    std::set<std::string> missing;  // devices that cannot be opened
    platform::Handle next = 7;      // the handle the next open gives
    core::VirtualClock clock;

    unsigned platformId() override { return 0; }
    std::string executableDirectory() override { return "."; }
    bool copyFile(const std::string&, const std::string&) override { return false; }
    std::unique_ptr<platform::SerialPortMap> openSerialPortMap() override { return nullptr; }
    void assignComDevice(const std::string&, const std::string&) override {}
    std::int64_t monotonicNs() override { return clock.nowNs(); }
    bool enterRealtime() override { return false; }
    void leaveRealtime() override {}

private:
    Opened openComDevice(const std::string& name, const std::string& device) override {
        calls_.push_back("open " + name + " " + device);
        if (missing.contains(device)) {
            return {platform::InvalidHandle, device + ": missing"};
        }
        return {next, {}};
    }
    void closeComDevice(platform::Handle handle, bool gone) override {
        calls_.push_back("close " + std::to_string(handle) + (gone ? " gone" : ""));
    }
    std::string shownDevice(const std::string& device) const override { return "/dev/" + device; }
    std::string errorText(int error) const override { return "error " + std::to_string(error); }
    // The entry is written before the deadline is compared, so a wait whose deadline has already
    // passed still shows in the list. The clock is only ever moved forward.
    void sleepUntil(std::int64_t deadlineNs) override {
        calls_.push_back("sleep until " + std::to_string(deadlineNs / 1'000'000) + " ms");
        if (deadlineNs > clock.nowNs()) {
            clock.advanceNs(deadlineNs - clock.nowNs());
        }
    }

    std::vector<std::string>& calls_;
};

using Calls = std::vector<std::string>;

TEST(ClaimingOs, EachClaimIsNumberedAnewAndOnlyItsOwnLossDropsIt) {
    Calls calls;
    std::vector<std::string> lost;
    {
        ScriptedSystem os(calls);
        os.onClaimLost([&](const std::string& name) { lost.push_back(name); });
        EXPECT_EQ(os.claimComDevice("COM3:"), platform::InvalidHandle);
        EXPECT_EQ(os.describeClaim("COM3"), "");
        EXPECT_EQ(os.describeClaim("COM3:"), "COM3: no device stands for it");
        os.missing = {"one"};
        EXPECT_EQ(os.claimComDevice("COM1:"), platform::InvalidHandle);
        EXPECT_EQ(os.describeClaim("COM1:"), "one: missing");
        EXPECT_EQ(os.claimOf("COM1:").device, platform::InvalidHandle);

        ASSERT_EQ(os.claimComDevice("COM2:"), 7u);
        EXPECT_EQ(os.describeClaim("COM2:"), "/dev/two");
        const platform::ComClaim first = os.claimOf("COM2:");
        EXPECT_EQ(first.device, 7u);
        // A report about an older claim of the name changes nothing.
        os.claimVanished("COM2:", first.claim - 1, 5);
        // COM1: failed to open and holds no claim, so a number that is live for COM2: must not
        // count as a loss here.
        os.claimVanished("COM1:", first.claim, 5);
        EXPECT_TRUE(lost.empty());
        os.claimVanished("COM2:", first.claim, 5);
        EXPECT_EQ(lost, std::vector<std::string>{"COM2:"});
        EXPECT_EQ(os.describeClaim("COM2:"), "/dev/two: the device has gone away (error 5)");
        EXPECT_EQ(os.claimOf("COM2:").device, platform::InvalidHandle);
        EXPECT_EQ(os.comDevice("COM2:"), "/dev/two");

        // The same handle again is a new claim; only a claimed handle is released.
        ASSERT_EQ(os.claimComDevice("COM2:"), 7u);
        EXPECT_GT(os.claimOf("COM2:").claim, first.claim);
        EXPECT_FALSE(os.releaseComDevice(8));
        // This report carries the first claim's number after COM2: was claimed again with the same
        // handle 7. Only the number tells the two claims apart; if handles were compared, the new
        // claim would be dropped.
        os.claimVanished("COM2:", first.claim, 5);
        os.next = 8;
        os.missing.clear();
        ASSERT_EQ(os.claimComDevice("COM1:"), 8u);
        EXPECT_TRUE(os.releaseComDevice(8));
        EXPECT_FALSE(os.releaseComDevice(8));
    }
    // "close 7 gone" comes from the reported loss, "close 8" from the one release that succeeded,
    // and the last "close 7" from the destructor at the end of the block. The refused releases
    // leave no entry.
    EXPECT_EQ(calls, (Calls{"open COM1: one", "open COM2: two", "close 7 gone", "open COM2: two",
                            "open COM1: one", "close 8", "close 7"}));
    EXPECT_EQ(lost.size(), 1u);
}

TEST(ClaimingOs, APauseRunsItsWorkWithinItsTimeAndIsReportedAfter) {
    Calls calls;
    ScriptedSystem os(calls);
    os.clock.advanceMs(100);
    os.onSleep = [&](unsigned ms) { calls.push_back("slept " + std::to_string(ms)); };
    os.SleepRunning(10, [&] {
        calls.push_back("work");
        os.clock.advanceMs(4);
    });
    // Work that outlasts the pause makes it no longer than the work.
    os.SleepRunning(5, [&] { os.clock.advanceMs(7); });
    os.Sleep(5);
    // Deadlines count from the start of the pause. The first starts at 100 ms and ends at 110,
    // although its work took 4. The second starts at 110 with a deadline of 115, but its work runs
    // until 117, so the third ends at 117 + 5 = 122. The reports give the length asked for, not
    // the time spent.
    EXPECT_EQ(calls, (Calls{"work", "sleep until 110 ms", "slept 10", "sleep until 115 ms",
                            "slept 5", "sleep until 122 ms", "slept 5"}));
    EXPECT_EQ(os.clock.nowNs(), 122'000'000);
}

}  // namespace
