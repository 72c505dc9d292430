/*
 * Plays the unit's end of a serial line: bytes enter through receive() with their arrival times,
 * gather in partial_ and, as a complete frame, change the speeds, the keypad lock or the EEPROM,
 * or bring a one-byte reply through the send callbacks. Time exists only as the nowNs passed in,
 * so half frames time out and noise goes out when receive() or idle() is next called. Each record
 * passes through finish(), which stores it and tells onFrame.
 */
#include "sim/LaserUnit.h"

#include <utility>

#include "device/Uart16550Registers.h"
#include "device/UnitProtocol.h"

namespace sim {

namespace {

using namespace device;

// Keep in step with the switch in execute(): a command added here alone would be recorded as
// executed without doing anything.
bool isCommand(std::uint8_t byte) {
    switch (byte) {
        case CmdProbe:
        case CmdM1Speed:
        case CmdM2Speed:
        case CmdLock:
        case CmdUnlock:
        case CmdReadByte:
        case CmdWriteByte:
            return true;
        default:
            return false;
    }
}

bool inEeprom(std::uint8_t address) {
    return address < LaserUnit::EepromSize;
}

// One stretch of patterns: a stop at 50, then a slow sweep out to 86 or 14 and back.
constexpr std::array<int, 16> SweepOffsets{0,  0,  0,  0,  6,  12, 18, 24,
                                           30, 36, 36, 30, 24, 18, 12, 6};
// One sign for each stretch: the two speeds move in opposite directions in the first two stretches
// and together in the last two.
constexpr std::array<int, 4> M1Directions{1, -1, 1, -1};
constexpr std::array<int, 4> M2Directions{-1, 1, 1, -1};
constexpr int StopSpeed = 50;

}  // namespace

std::string toString(FrameRecord::Outcome outcome) {
    switch (outcome) {
        case FrameRecord::Outcome::Executed:
            return "executed";
        case FrameRecord::Outcome::Dropped:
            return "dropped";
        case FrameRecord::Outcome::Rejected:
            return "rejected";
        case FrameRecord::Outcome::Ignored:
            return "ignored";
    }
    return "unknown";
}

LaserUnit::LaserUnit() : eeprom(demoTable()) {}

std::array<std::uint8_t, LaserUnit::EepromSize> LaserUnit::demoTable() {
    // The first half of the table holds M1, the second M2. Pattern 20 is in stretch 1 with offset
    // 6: table[20] is 50 - 6 = 44 and table[84] is 50 + 6 = 56.
    constexpr std::size_t patterns = EepromSize / 2;
    std::array<std::uint8_t, EepromSize> table{};
    for (std::size_t i = 0; i < patterns; ++i) {
        const std::size_t stretch = i / SweepOffsets.size();
        const int offset = SweepOffsets[i % SweepOffsets.size()];
        table[i] = static_cast<std::uint8_t>(StopSpeed + M1Directions[stretch] * offset);
        table[patterns + i] = static_cast<std::uint8_t>(StopSpeed + M2Directions[stretch] * offset);
    }
    return table;
}

void LaserUnit::receive(std::uint8_t byte, std::int64_t nowNs) {
    // Noise and echo belong to the line, so they come before the silent check and a silent unit
    // still shows them.
    makeNoise(nowNs);
    if (faults.echo && connected()) {
        sendOut(byte, nowNs);
    }
    if (faults.silent) {
        return;
    }
    // Drops a stale half frame first, so that a late byte starts a new frame instead of completing
    // the old one.
    idle(nowNs);
    if (!partial_) {
        if (!isCommand(byte)) {
            partial_ = FrameRecord{nowNs, {byte}, {}, FrameRecord::Outcome::Ignored};
            finish(FrameRecord::Outcome::Ignored);
            return;
        }
        partial_ = FrameRecord{nowNs, {byte}, {}, FrameRecord::Outcome::Executed};
    } else {
        partial_->bytes.push_back(byte);
        partial_->gapsNs.push_back(nowNs - lastByteNs_);
    }
    lastByteNs_ = nowNs;
    if (partial_->bytes.size() == FrameLength) {
        execute();
    }
}

void LaserUnit::idle(std::int64_t nowNs) {
    makeNoise(nowNs);
    // Measured from the last byte, not the first; a gap of exactly the timeout still continues the
    // frame.
    if (partial_ && nowNs - lastByteNs_ > HalfFrameTimeoutNs) {
        finish(FrameRecord::Outcome::Dropped);
    }
}

// Needs a frame in partial_, and empties it before onFrame runs, so the callback finds the unit
// ready for a new frame.
void LaserUnit::finish(FrameRecord::Outcome outcome) {
    FrameRecord record = std::move(*partial_);
    partial_.reset();
    record.outcome = outcome;
    frames.push_back(record);
    if (onFrame) {
        onFrame(frames.back());
    }
}

void LaserUnit::execute() {
    const std::uint8_t command = partial_->bytes[0];
    const std::uint8_t first = partial_->bytes[1];
    const std::uint8_t second = partial_->bytes[2];
    std::optional<std::uint8_t> reply;
    bool valid = true;

    switch (command) {
        case CmdProbe:
            reply = faults.probeReply.value_or(ProbeAnswer);
            break;
        case CmdM1Speed:
        case CmdM2Speed:
            valid = second == 0 || second == TypedSpeedMarker;
            if (valid) {
                (command == CmdM1Speed ? m1Speed : m2Speed) = first;
            }
            break;
        case CmdLock:
            keypadLocked = true;
            break;
        case CmdUnlock:
            keypadLocked = false;
            break;
        case CmdReadByte:
            // A read of address 5 may close with 5 or 0; any other closing byte rejects it.
            valid = inEeprom(first) && (second == first || second == 0);
            if (valid && !faults.unansweredReads) {
                reply = faults.readReply.value_or(eeprom[first]);
            }
            break;
        case CmdWriteByte:
            valid = inEeprom(first);
            // With no forgetful address set, the comparison is true for every address. A forgotten
            // write still counts as executed.
            if (valid && faults.forgetfulAddress != first) {
                eeprom[first] = second;
            }
            break;
    }

    // Copied before finish() hands control to onFrame. The frame is on record before its reply
    // goes out.
    const std::int64_t frameEndNs = lastByteNs_;
    finish(valid ? FrameRecord::Outcome::Executed : FrameRecord::Outcome::Rejected);
    if (reply && connected()) {
        answer(*reply, frameEndNs);
    }
}

void LaserUnit::answer(std::uint8_t reply, std::int64_t frameEndNs) {
    // Lost replies count too: with lostReplyEvery at 3, replies 3, 6 and 9 vanish, along with
    // their stray and duplicate bytes.
    ++replies_;
    if (faults.lostReplyEvery != 0 && replies_ % faults.lostReplyEvery == 0) {
        return;
    }
    const std::int64_t atNs = frameEndNs + faults.replyDelayNs;
    // A break holds the line low for a whole character: its data bits are all 0. The UART
    // adds the framing error that brings.
    const std::uint8_t errors = faults.replyLineErrors;
    const std::uint8_t byte = (errors & uart::LsrBreak) != 0 ? 0x00 : reply;
    // Has the same time as the reply, so the order of the calls alone puts it first; it carries no
    // line errors.
    if (faults.strayBeforeReply) {
        sendOut(*faults.strayBeforeReply, atNs);
    }
    sendOut(byte, atNs, errors);
    if (faults.duplicateAfterNs) {
        sendOut(byte, atNs + *faults.duplicateAfterNs, errors);
    }
}

void LaserUnit::sendOut(std::uint8_t byte, std::int64_t atNs, std::uint8_t lineErrors) {
    if (sendWithErrors) {
        sendWithErrors(byte, atNs, lineErrors);
    } else if (send) {
        send(byte, atNs);
    }
}

// Noise comes whether or not anything is sent: the bytes due since the last look go out now.
void LaserUnit::makeNoise(std::int64_t nowNs) {
    // A period of zero or less would keep the loop below from ending.
    if (faults.noiseEveryNs <= 0 || !connected()) {
        return;
    }
    // The first look only starts the schedule. With a 10 ms period, looks at 0 and 35 ms send
    // bytes stamped 10, 20 and 30, and leave 40 as the next.
    if (!nextNoiseNs_) {
        nextNoiseNs_ = nowNs + faults.noiseEveryNs;
    }
    for (; *nextNoiseNs_ <= nowNs; *nextNoiseNs_ += faults.noiseEveryNs) {
        sendOut(NoiseByte, *nextNoiseNs_);
    }
}

}  // namespace sim
