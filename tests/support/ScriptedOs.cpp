/*
 * Answers OS calls from scripted values and records what was asked. A claim enters a handle in
 * `held_`, a release or a vanished device removes it, and `outcomes_` keeps the latest result text
 * for each name, which describeClaim returns. The serial port map is a separate object that reads
 * the scripted registry by path.
 */
#include "tests/support/ScriptedOs.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Holds references to the registry and the counter, so the ScriptedOs must outlive it.
class ScriptedSerialPortMap final : public SerialPortMap {
public:
    ScriptedSerialPortMap(const ScriptedRegistry& registry, int& closes)
        : registry_(registry), closes_(closes) {}
    ~ScriptedSerialPortMap() override { ++closes_; }

    bool keyExists(const std::string& key) override {
        const std::string path = below(key);
        for (const auto& [name, values] : registry_.keys) {
            // A key also exists when only a deeper one is scripted: HARDWARE\DEVICEMAP\SERIALCOMM
            // makes HARDWARE exist. The added backslash keeps HARD from matching.
            if (name == path || name.starts_with(path + "\\")) {
                return true;
            }
        }
        return false;
    }
    bool openKey(const std::string& key) override {
        if (!keyExists(key) || registry_.unopenable.contains(below(key))) {
            return false;
        }
        // Keys are relative to the open one: HARDWARE, then DEVICEMAP, opens HARDWARE\DEVICEMAP. A
        // failed open keeps the current key.
        current_ = below(key);
        return true;
    }
    std::vector<std::string> valueNames() override {
        std::vector<std::string> names;
        if (const auto it = registry_.keys.find(current_); it != registry_.keys.end()) {
            for (const auto& value : it->second) {
                names.push_back(value.name);
            }
        }
        return names;
    }
    // A missing value reads as empty text; one that is not text throws.
    std::string readString(const std::string& name) override {
        if (const auto it = registry_.keys.find(current_); it != registry_.keys.end()) {
            for (const auto& value : it->second) {
                if (value.name == name) {
                    if (!value.text) {
                        throw ERegistryException("Invalid data type for '" + name + "'");
                    }
                    return *value.text;
                }
            }
        }
        return {};
    }

private:
    std::string below(const std::string& key) const {
        return current_.empty() ? key : current_ + "\\" + key;
    }
    const ScriptedRegistry& registry_;
    int& closes_;
    std::string current_;
};

}  // namespace

unsigned ScriptedOs::systemDirectory(char* buffer, unsigned size) {
    if (!systemDirectoryValue) {
        return 0;
    }
    const auto length = static_cast<unsigned>(systemDirectoryValue->size());
    // Too small a buffer stays untouched and the size needed, terminator included, is returned.
    // For a 10-character path, size 10 returns 11, while size 11 copies it and returns 10.
    if (length + 1 > size) {
        return length + 1;
    }
    std::memcpy(buffer, systemDirectoryValue->c_str(), length + 1);
    return length;
}

bool ScriptedOs::copyFile(const std::string& source, const std::string& target) {
    copies.push_back({source, target});
    return copySucceeds;
}

Handle ScriptedOs::claimComDevice(const std::string& name) {
    claims.push_back(name);
    const std::string path = devicePaths[name];
    bool busy = busyDevices.contains(name);
    // A name already held is as busy as a scripted one, so a second claim fails until the first is
    // released.
    for (const auto& [handle, held] : held_) {
        busy = busy || held == name;
    }
    if (busy) {
        const auto cause = failureCauses.find(name);
        outcomes_[name] = cause != failureCauses.end()
                              ? cause->second
                              : path + ": Device or resource busy: held by another program";
        return InvalidHandle;
    }
    outcomes_[name] = path;
    const Handle handle = nextHandle_++;
    held_[handle] = name;
    return handle;
}

std::string ScriptedOs::describeClaim(const std::string& name) {
    return outcomes_[name];
}

void ScriptedOs::assignComDevice(const std::string& name, const std::string& portName) {
    assignments.push_back({name, portName});
}

void ScriptedOs::vanish(const std::string& name) {
    // The handle goes before the callback runs, so heldDevices() no longer lists the name there
    // and a later release returns false.
    std::erase_if(held_, [&](const auto& held) { return held.second == name; });
    outcomes_[name] = devicePaths[name] + ": the device has gone away (Input/output error)";
    if (lost_) {
        lost_(name);
    }
}

bool ScriptedOs::releaseComDevice(Handle handle) {
    releases.push_back(handle);
    return held_.erase(handle) == 1;
}

void ScriptedOs::SleepRunning(unsigned ms, const std::function<void()>& work) {
    sleeps.push_back(ms);
    // Fixed before `work` runs: if that takes 30 of 100 ms, the clock moves 70 more; if it takes
    // 120, the clock stays there.
    const std::int64_t deadline = clock.nowNs() + std::int64_t{ms} * 1'000'000;
    if (work) {
        work();
    }
    clock.advanceNs(std::max<std::int64_t>(deadline - clock.nowNs(), 0));
    if (onSleep) {
        onSleep(ms);
    }
}

std::unique_ptr<SerialPortMap> ScriptedOs::openSerialPortMap() {
    return std::make_unique<ScriptedSerialPortMap>(registry, serialPortMapCloses);
}

std::set<std::string> ScriptedOs::heldDevices() const {
    std::set<std::string> names;
    for (const auto& [handle, name] : held_) {
        names.insert(name);
    }
    return names;
}

}  // namespace platform
