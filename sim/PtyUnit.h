#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/LaserUnit.h"

namespace sim {

// The laser unit's firmware model behind a pseudo-terminal: the program opens devicePath() as
// its serial device. A byte from the program arrives as it would over the line: a character time
// after it was written, behind the bytes before it. A reply reaches the terminal as it would
// reach a PC: after the firmware's answer time and the byte's time on the line, and, behind a
// USB adapter, only when the adapter's latency timer runs out.
class PtyUnit {
public:
    // Opens the pseudo-terminal; with `linkPath`, also makes that path a symbolic link to it, so
    // that a restarted unit keeps the name the program was given. Throws std::runtime_error.
    explicit PtyUnit(LaserUnit::Faults faults = {}, std::string linkPath = {});
    // Closes the terminal (the program then sees the device vanish) and removes the link.
    ~PtyUnit();
    PtyUnit(const PtyUnit&) = delete;
    PtyUnit& operator=(const PtyUnit&) = delete;

    // The path to give the program: the link when there is one, else the terminal itself.
    const std::string& devicePath() const;
    const std::string& terminalPath() const { return terminal_; }

    // Serves the terminal until stop(); run it on a thread of its own.
    void run();
    // Safe from any thread.
    void stop();
    // Closes the terminal now, as a pulled adapter or an ended unit process would.
    void hangUp();

    // One line per frame received and per change of the line's settings, as run() sees them.
    std::function<void(const std::string& line)> log;

    // A copy of the unit's state, taken under the unit's lock.
    LaserUnit snapshot() const;
    // Runs `change` on the unit under its lock (set faults, load the EEPROM, clear the log).
    void update(const std::function<void(LaserUnit&)>& change);

    // "4800 8N1" for the terminal's current settings as the program set them.
    std::string lineSettings() const;

    // An adapter that holds received bytes for `ns` before it passes them on; 0 for none.
    void setLatencyTimerNs(std::int64_t ns);

    // When the unit's thread took each byte off the terminal, when the firmware's reply fell due
    // and when it was put on the terminal: for timing the route, kept only while asked for.
    struct Timing {
        enum class Kind { Took, Due, Delivered };
        Kind kind;
        std::int64_t ns;
        std::uint8_t byte;
    };
    void recordTimings(bool on);
    std::vector<Timing> takeTimings();

private:
    void openTerminal();
    void makeLink();
    void removeLink();
    void closeTerminal();
    void wakeUp();
    // The following need mutex_ held.
    void queueReply(std::uint8_t byte, std::int64_t atNs);
    void deliverDue(std::int64_t nowNs);
    // How long to wait for the terminal: until the next reply falls due, at most a while.
    timespec waitFor(std::int64_t nowNs) const;
    std::int64_t characterTimeNs() const;
    bool readTerminal();
    void noteLineSettings();
    std::string currentLineSettings() const;

    mutable std::mutex mutex_;
    LaserUnit unit_;
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::string terminal_;
    std::string link_;
    bool linked_ = false;
    std::optional<std::int64_t> originNs_;
    std::string loggedLineSettings_;
    std::vector<std::string> pendingLog_;  // lines made under the lock, logged after it

    struct Reply {
        std::int64_t dueNs;
        std::uint8_t byte;
    };
    std::deque<Reply> replies_;  // on their way to the terminal
    std::int64_t lineFreeNs_ = 0;
    std::int64_t arrivalNs_ = 0;  // of the last byte from the program
    std::int64_t latencyTimerNs_ = 0;
    std::optional<std::int64_t> heldUntilNs_;  // the adapter's latency timer is running
    bool recordingTimings_ = false;
    std::vector<Timing> timings_;
};

}  // namespace sim
