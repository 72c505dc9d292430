// The unit's firmware on any byte stream with any timing. Input: pairs of (byte, step), the step
// in half milliseconds before the byte arrives; an odd step also lets the unit see the time pass
// half-way.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sim/LaserUnit.h"

namespace {

using Outcome = sim::FrameRecord::Outcome;

// One step unit of the input; as a 64-bit value it makes the product with an input byte 64-bit
// too.
constexpr std::int64_t HalfMs = 500'000;

// Aborts instead of returning, so the fuzzer keeps the input as a crash; unlike assert it still
// checks when NDEBUG is defined.
void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "unit_fuzz: %s\n", what);
        std::abort();
    }
}

// The view leaves out the literal's terminating zero, so byte 0 is not a command.
bool isCommand(std::uint8_t byte) {
    return std::string_view("EPpAaRW").find(static_cast<char>(byte)) != std::string_view::npos;
}

// Needs a frame of three bytes. Both callers test n == 3 earlier in the same && chain, which keeps
// these indexes in range.
bool argumentsValid(const std::vector<std::uint8_t>& frame) {
    const std::uint8_t first = frame[1];
    const std::uint8_t second = frame[2];
    switch (frame[0]) {
        case 'P':
        case 'p':
            // The speed in the first argument is not limited here: 200 counts as valid, and
            // apply() then expects it unchanged.
            return second == 0 || second == ' ';
        case 'R':
            // Both read forms pass: the address sent twice, or followed by 0.
            return first < sim::LaserUnit::EepromSize && (second == 0 || second == first);
        case 'W':
            return first < sim::LaserUnit::EepromSize;
        default:
            return true;
    }
}

// What the executed frames should have left in the unit, and what it may answer.
struct Expected {
    std::array<std::uint8_t, sim::LaserUnit::EepromSize> eeprom = sim::LaserUnit::demoTable();
    std::uint8_t m1Speed = 50;
    std::uint8_t m2Speed = 50;
    bool keypadLocked = false;
    std::size_t frames = 0;
    std::size_t bytes = 0;
    std::size_t answerable = 0;  // executed "E" and "R" frames
    std::size_t replies = 0;

    void record(const sim::FrameRecord& frame) {
        const std::size_t n = frame.bytes.size();
        require(n >= 1 && n <= 3, "frame of no or too many bytes");
        // Gaps lie between bytes, so a frame of three has two and a lone byte has none.
        require(frame.gapsNs.size() == n - 1, "gaps do not match the bytes");
        for (std::int64_t gap : frame.gapsNs) {
            require(gap >= 0 && gap <= sim::LaserUnit::HalfFrameTimeoutNs, "gap out of range");
        }
        ++frames;
        bytes += n;
        const bool known = isCommand(frame.bytes[0]);
        switch (frame.outcome) {
            case Outcome::Ignored:
                // A byte that is no command cannot open a frame, so it must be reported alone.
                require(n == 1 && !known, "ignored a command byte");
                return;
            case Outcome::Dropped:
                // A dropped frame opened with a command but ended after one or two bytes.
                require(n < 3 && known, "dropped a complete frame");
                return;
            case Outcome::Rejected:
                require(n == 3 && known && !argumentsValid(frame.bytes), "rejected a valid frame");
                return;
            case Outcome::Executed:
                require(n == 3 && known && argumentsValid(frame.bytes),
                        "executed an invalid frame");
                // Raises answerable for E and R, so the unit must report a frame before it sends
                // the answer; otherwise reply() fails on its count.
                apply(frame.bytes);
                return;
        }
    }

    void apply(const std::vector<std::uint8_t>& frame) {
        switch (frame[0]) {
            case 'E':
            case 'R':
                ++answerable;
                break;
            case 'P':
                m1Speed = frame[1];
                break;
            case 'p':
                m2Speed = frame[1];
                break;
            case 'A':
                keypadLocked = true;
                break;
            case 'a':
                keypadLocked = false;
                break;
            case 'W':
                // The address is in range because argumentsValid() has already held for this
                // frame.
                eeprom[frame[1]] = frame[2];
                break;
        }
    }

    // A reply follows the frame it answers, once.
    void reply(const sim::LaserUnit& unit, std::uint8_t byte) {
        // Counted before the check, so a second answer to the same frame exceeds answerable. The
        // unit must also have stored the frame by now, since back() is taken as the one being
        // answered.
        ++replies;
        require(replies <= answerable, "a reply without an executed E or R frame");
        const sim::FrameRecord& last = unit.frames.back();
        require(last.outcome == Outcome::Executed, "a reply after a frame not executed");
        if (last.bytes[0] == 'E') {
            require(byte == 'O', "wrong probe answer");
        } else {
            // Compared with the model's table as it stands at this moment, so a read must see the
            // writes executed before it and none that follow.
            require(last.bytes[0] == 'R' && byte == eeprom[last.bytes[1]], "wrong byte read");
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::LaserUnit unit;
    Expected expected;
    unit.onFrame = [&](const sim::FrameRecord& frame) { expected.record(frame); };
    unit.send = [&](std::uint8_t byte, std::int64_t) { expected.reply(unit, byte); };

    std::int64_t now = 0;
    // A trailing byte without its step is left out: size 7 gives three pairs, the same number as
    // size / 2 below.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const std::int64_t step = data[i + 1] * HalfMs;
        // Step 101 is 50.5 ms: the unit is idled at 25.25 ms and gets the byte at 50.5 ms. An even
        // step has no idle call, so the unit must notice a timeout from the arrival time alone.
        if (data[i + 1] & 1) {
            unit.idle(now + step / 2);
        }
        now += step;
        unit.receive(data[i], now);
    }
    // A gap equal to the timeout still belongs to a frame, so one nanosecond more is needed to
    // drop a pending half frame. Without this its bytes would be missing from the count below.
    unit.idle(now + sim::LaserUnit::HalfFrameTimeoutNs + 1);

    require(expected.bytes == size / 2, "bytes lost or invented");
    require(expected.replies == expected.answerable, "an E or R frame went unanswered");
    require(unit.eeprom == expected.eeprom, "EEPROM differs from the writes executed");
    require(unit.m1Speed == expected.m1Speed && unit.m2Speed == expected.m2Speed,
            "speeds differ from the frames executed");
    require(unit.keypadLocked == expected.keypadLocked, "keypad lock differs");
    require(unit.frames.size() == expected.frames, "frames kept differ from frames reported");
    return 0;
}
