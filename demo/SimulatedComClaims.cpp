/*
 * Hands out made-up handles for two port names and keeps, for each name asked for, the outcome of
 * its latest claim as text. That text outlives a release, so describeClaim answers from the last
 * attempt, not from what is held now.
 */
#include "demo/SimulatedComClaims.h"

namespace demo {

namespace {

bool simulated(const std::string& name) {
    return name == "COM1:" || name == "COM2:";
}

// "COM2:" as the operator writes it.
std::string shown(const std::string& name) {
    return name.ends_with(':') ? name.substr(0, name.size() - 1) : name;
}

}  // namespace

platform::Handle SimulatedComClaims::claimComDevice(const std::string& name) {
    if (!simulated(name)) {
        outcomes_[name] = shown(name) + ": no such port in the demo";
        return platform::InvalidHandle;
    }
    for (const auto& [handle, holder] : held_) {
        if (holder == name) {
            outcomes_[name] = shown(name) + ": already claimed";
            return platform::InvalidHandle;
        }
    }
    // Counting up first makes the first handle 1, and a released number is not handed out again.
    held_[++last_] = name;
    outcomes_[name] = shown(name) + " (simulated)";
    return last_;
}

bool SimulatedComClaims::releaseComDevice(platform::Handle handle) {
    return held_.erase(handle) != 0;
}

std::string SimulatedComClaims::describeClaim(const std::string& name) {
    const auto found = outcomes_.find(name);
    return found == outcomes_.end() ? std::string() : found->second;
}

}  // namespace demo
