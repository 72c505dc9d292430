#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/UnitProtocol.h"

namespace sim {

// A frame as the unit saw it, for logs and tests.
struct FrameRecord {
    enum class Outcome {
        Executed,  // a complete, valid frame that the unit acted on
        Dropped,   // stopped half-way and timed out
        Rejected,  // complete but invalid: an address outside the EEPROM or an unknown closing byte
        Ignored,   // a byte that starts no known command
    };
    std::int64_t startNs = 0;  // arrival of the first byte
    std::vector<std::uint8_t> bytes;
    std::vector<std::int64_t> gapsNs;  // between the arrivals of consecutive bytes
    Outcome outcome = Outcome::Executed;
};

std::string toString(FrameRecord::Outcome outcome);

// The laser unit's firmware: 3-byte frames in, single bytes out, 128 bytes of EEPROM.
class LaserUnit {
public:
    static constexpr std::size_t EepromSize = device::EepromSize;
    static constexpr std::int64_t HalfFrameTimeoutNs =
        std::int64_t{device::HalfFrameTimeoutMs} * 1'000'000;

    struct Faults {
        bool silent = false;                           // takes nothing in, answers nothing
        std::optional<std::uint8_t> probeReply;        // answers "E" with this instead of "O"
        std::optional<std::uint8_t> readReply;         // answers every "R" with this
        std::optional<std::uint8_t> forgetfulAddress;  // an address that does not keep writes
        bool unansweredReads = false;                  // executes "R" but answers nothing
        std::int64_t replyDelayNs = 0;  // the firmware's answer time after a frame's last byte
        // What real lines carry besides the replies:
        std::optional<std::int64_t> duplicateAfterNs;  // each reply again, this long after it
        std::optional<std::uint8_t> strayBeforeReply;  // a byte of its own just before each reply
        bool echo = false;                             // every byte the PC sends comes back to it
        std::int64_t noiseEveryNs = 0;  // a noise byte towards the PC this often; 0 for none
        // A unit at another speed or a loose wire: LsrBreak is a reply that arrives as a break,
        // which reads as 0x00. Only a line that carries errors (`sendWithErrors`) shows them.
        std::uint8_t replyLineErrors = 0;  // the LSR error bits each reply arrives with
        unsigned lostReplyEvery = 0;       // the line loses every so many replies; 0 for none
    };

    // What noise on the line reads as: a byte of all ones, as a glitch on an idle line gives.
    static constexpr std::uint8_t NoiseByte = 0xFF;

    LaserUnit();

    // A byte has fully arrived at `nowNs`. Replies go to `send`, with the time the unit starts
    // sending them.
    void receive(std::uint8_t byte, std::int64_t nowNs);
    // Lets time pass without a byte, so that a half frame times out.
    void idle(std::int64_t nowNs);

    std::function<void(std::uint8_t byte, std::int64_t atNs)> send;
    // Takes the place of `send` where set, for a line that carries the LSR error bits each byte
    // arrives with; a pseudo-terminal carries the data alone.
    std::function<void(std::uint8_t byte, std::int64_t atNs, std::uint8_t lineErrors)>
        sendWithErrors;
    std::function<void(const FrameRecord&)> onFrame;

    Faults faults;
    std::uint8_t m1Speed = 50;
    std::uint8_t m2Speed = 50;
    bool keypadLocked = false;
    std::array<std::uint8_t, EepromSize> eeprom{};
    std::vector<FrameRecord> frames;  // every frame seen, in order

    // The table the unit ships with.
    static std::array<std::uint8_t, EepromSize> demoTable();

private:
    void finish(FrameRecord::Outcome outcome);
    void execute();
    void answer(std::uint8_t reply, std::int64_t frameEndNs);
    void makeNoise(std::int64_t nowNs);
    bool connected() const { return send || sendWithErrors; }
    void sendOut(std::uint8_t byte, std::int64_t atNs, std::uint8_t lineErrors = 0);

    std::optional<FrameRecord> partial_;
    std::int64_t lastByteNs_ = 0;
    std::optional<std::int64_t> nextNoiseNs_;
    unsigned replies_ = 0;  // answered so far, lost ones too
};

}  // namespace sim
