/*
 * Keeps the record of which COM name holds which device and leaves opening, closing and sleeping
 * to the derived system class. A claim enters claimed_ under its handle with a fresh number, and
 * leaves it through close(), whether released or vanished. outcomes_ holds the last result for
 * each name and outlives the claim, so describeClaim can still explain a failure or a loss.
 */
#include "platform/os/ClaimingOs.h"

#include <utility>

namespace platform {

// assigned_ is declared first and so copies the map before devices_ moves from it; the reverse
// order would copy a moved-from map.
ClaimingOs::ClaimingOs(ComDeviceAssignment devices)
    : assigned_(devices), devices_(std::move(devices)) {}

unsigned ClaimingOs::systemDirectory(char* buffer, unsigned size) {
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
    return 0;
}

void ClaimingOs::releaseAll() {
    while (!claimed_.empty()) {
        close(claimed_.begin(), false);
    }
}

Handle ClaimingOs::claimComDevice(const std::string& name) {
    const auto it = devices_.find(name);
    if (it == devices_.end()) {
        outcomes_[name] = name.substr(0, name.find(':')) + ": no device stands for it";
        return InvalidHandle;
    }
    const Opened opened = openComDevice(name, it->second);
    if (opened.handle == InvalidHandle) {
        outcomes_[name] = opened.failure;
        return InvalidHandle;
    }
    const std::string shown = shownDevice(it->second);
    outcomes_[name] = shown;
    // The first claim gets number 1, so the 0 in an empty ComClaim never matches a real one.
    claimed_[opened.handle] = {name, shown, ++claims_};
    return opened.handle;
}

bool ClaimingOs::releaseComDevice(Handle handle) {
    // Only what this object claimed is closed: never a device that merely has that handle.
    const auto it = claimed_.find(handle);
    if (it == claimed_.end()) {
        return false;
    }
    close(it, false);
    return true;
}

void ClaimingOs::close(std::map<Handle, Claim>::iterator claim, bool gone) {
    closeComDevice(claim->first, gone);
    claimed_.erase(claim);
}

std::string ClaimingOs::describeClaim(const std::string& name) {
    const auto it = outcomes_.find(name);
    return it == outcomes_.end() ? std::string() : it->second;
}

void ClaimingOs::onClaimLost(std::function<void(const std::string& name)> lost) {
    lost_ = std::move(lost);
}

ComClaim ClaimingOs::claimOf(const std::string& comName) const {
    for (const auto& [handle, claim] : claimed_) {
        if (claim.name == comName) {
            return {handle, claim.claim};
        }
    }
    return {};
}

std::string ClaimingOs::comDevice(const std::string& comName) const {
    const auto it = devices_.find(comName);
    return it == devices_.end() ? std::string() : shownDevice(it->second);
}

void ClaimingOs::claimVanished(const std::string& comName, std::uint64_t claim, int error) {
    for (auto it = claimed_.begin(); it != claimed_.end(); ++it) {
        // Both must match: a late report about claim 1 must not drop claim 2 of the same name.
        if (it->second.name != comName || it->second.claim != claim) {
            continue;
        }
        outcomes_[comName] =
            it->second.shown + ": the device has gone away (" + errorText(error) + ")";
        // Held on to, a vanished adapter's device would keep its name from the adapter's return.
        close(it, true);
        // Called after the claim is erased, so claimOf already finds none for this claim if the
        // callback asks.
        if (lost_) {
            lost_(comName);
        }
        return;
    }
}

void ClaimingOs::SleepRunning(unsigned ms, const std::function<void()>& work) {
    // Taken before the work, so its time counts towards the pause: 20 ms of work in a 50 ms pause
    // leaves 30 ms to sleep. The 64-bit product matters, since 5000 ms is already 5,000,000,000
    // ns.
    const std::int64_t deadline = monotonicNs() + std::int64_t{ms} * 1'000'000;
    if (work) {
        work();
    }
    sleepUntil(deadline);
    if (onSleep) {
        onSleep(ms);
    }
}

}  // namespace platform
