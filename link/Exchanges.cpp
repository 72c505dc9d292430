#include "link/Exchanges.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/StrToInt.h"
#include "device/Uart16550Registers.h"
#include "device/UnitProtocol.h"
#include "link/PortBytes.h"
#include "link/Uart.h"

namespace devlink {

namespace {

using namespace device;
constexpr int LowestSpeed = 0;  // the sliders' range; 50 is stop
constexpr int HighestSpeed = 99;
// The unit drops a half frame only after its timeout without a byte; any byte before that would
// complete it as a frame of another meaning.
constexpr unsigned LineQuietMs = HalfFrameTimeoutMs + 10;

void send(const Wire& wire, int value) {
    WritePortByte(wire.smallPort, wire.base, value);
}

void pause(const Wire& wire, unsigned ms) {
    wire.os.Sleep(ms);
}

void sendFrame5(const Wire& wire, int command, int first, int second) {
    send(wire, command);
    pause(wire, 5);
    send(wire, first);
    pause(wire, 5);
    send(wire, second);
    pause(wire, 5);
}

constexpr unsigned ReplyPollMs = 1;
constexpr std::int64_t NsPerMs = 1'000'000;
// The unit cannot answer before the frame's last byte and then its reply have each crossed the
// line: 4.17 ms after that byte was written. A receive FIFO cleared by 3.5 ms after the write
// cannot have cleared the reply with it; the margin is for a clock read late.
constexpr std::int64_t FlushInTimeNs = 3'500'000;
constexpr std::int64_t LineTimeNs = 4'166'667;
// After an exchange without a clean reply: how long the line must stay quiet before the next
// frame, and how long a line that never does is waited for.
constexpr unsigned QuietMs = HalfFrameTimeoutMs;
constexpr unsigned QuietBoundMs = 2 * HalfFrameTimeoutMs;

// A pause stretched by a busy machine can split a frame for the unit, which drops a frame whose
// bytes come 50 ms apart: each exchange runs at real-time priority where that is permitted.
class RealtimeExchange {
public:
    explicit RealtimeExchange(platform::Os& os) : os_(os), raised_(os.enterRealtime()) {}
    ~RealtimeExchange() {
        if (raised_) {
            os_.leaveRealtime();
        }
    }
    RealtimeExchange(const RealtimeExchange&) = delete;
    RealtimeExchange& operator=(const RealtimeExchange&) = delete;

private:
    platform::Os& os_;
    bool raised_;
};

std::uint8_t lineStatus(const Wire& wire) {
    return ReadPortByte(wire.smallPort, wire.base + device::uart::RegLsr);
}

bool dataReady(const Wire& wire) {
    return (lineStatus(wire) & device::uart::LsrDataReady) != 0;
}

struct Received {
    std::uint8_t byte;
    std::uint8_t lineErrors;  // the line status's error bits for that byte
};

// The fixed pauses are over when this runs, so a reply that is on time is read at once; a late
// one is waited for on the device where there is one, else watched for on the line status in
// steps. RBR is read once either way, as the hardware expects.
std::optional<Received> awaitFirstByte(const Wire& wire) {
    const std::int64_t deadline = wire.os.monotonicNs() + std::int64_t{ReplyTimeoutMs} * NsPerMs;
    for (;;) {
        const std::uint8_t status = lineStatus(wire);
        const bool ready = (status & device::uart::LsrDataReady) != 0;
        const std::int64_t now = wire.os.monotonicNs();
        if (ready || now >= deadline) {
            const std::uint8_t byte = ReadPortByte(wire.smallPort, wire.base);
            if (!ready) {
                return std::nullopt;
            }
            return Received{byte, static_cast<std::uint8_t>(status & device::uart::LsrByteErrors)};
        }
        if (!wire.smallPort.awaitReceived(wire.base, deadline - now)) {
            pause(wire, ReplyPollMs);
        }
    }
}

// After an exchange without a clean reply the unit may still answer it, or hold a half frame of
// it: the next frame goes out only once the line has been quiet for the unit's half-frame
// timeout, so that a late byte is never taken for the reply to another frame. What comes
// meanwhile is read away and noted with how late it was found; a line that never goes quiet
// (noise) is given up on after the bound.
void awaitQuietLine(const Wire& wire, std::int64_t lastByteNs, bool byteCame,
                    std::optional<unsigned>& lateMs) {
    const std::int64_t start = wire.os.monotonicNs();
    const std::int64_t bound = start + std::int64_t{QuietBoundMs} * NsPerMs;
    std::int64_t quietUntil = start + std::int64_t{QuietMs} * NsPerMs;
    // Where a byte came, what is there at the first look came behind it, within the exchange.
    bool watching = !byteCame;
    for (;;) {
        if (dataReady(wire)) {
            ReadPortByte(wire.smallPort, wire.base);
            const std::int64_t now = wire.os.monotonicNs();
            if (watching) {
                const std::int64_t late = std::max<std::int64_t>(now - lastByteNs - LineTimeNs, 0);
                lateMs = static_cast<unsigned>(late / NsPerMs);
                wire.smallPort.note("late:" + std::to_string(*lateMs) + "ms");
            } else {
                wire.smallPort.note("dropped");
            }
            quietUntil = std::min(now + std::int64_t{QuietMs} * NsPerMs, bound);
            continue;
        }
        watching = true;
        const std::int64_t now = wire.os.monotonicNs();
        if (now >= quietUntil) {
            return;
        }
        if (!wire.smallPort.awaitReceived(wire.base, quietUntil - now)) {
            pause(wire, ReplyPollMs);
        }
    }
}

// One ask of a frame that wants a reply, and when its last byte was written.
struct Asked {
    Reply reply;
    std::int64_t lastByteNs = 0;
    bool byteCame = false;
};

// The receive FIFO is cleared before the frame and again as soon as its last byte is written:
// whatever is there by then is a late byte of an earlier exchange, an echo or noise. A byte
// behind the reply before the exchange ends makes the reply doubtful: which of the two is the
// unit's is unknown. `next` runs in the closing pause of an ask that may turn out clean, once.
Asked askOnce(const Wire& wire, int command, int first, int second, const BetweenExchanges& next,
              bool& nextRan) {
    Asked asked;
    FlushReceiveFifo(wire.smallPort, wire.base);
    send(wire, command);
    pause(wire, 5);
    send(wire, first);
    pause(wire, 5);
    asked.lastByteNs = wire.os.monotonicNs();
    send(wire, second);
    FlushReceiveFifo(wire.smallPort, wire.base);
    const std::int64_t flushedAfterNs = wire.os.monotonicNs() - asked.lastByteNs;
    const bool flushInTime = flushedAfterNs <= FlushInTimeNs;
    if (!flushInTime) {
        char word[32];
        std::snprintf(word, sizeof word, "flush-late:%.1fms", double(flushedAfterNs) / NsPerMs);
        wire.smallPort.note(word);
    }
    pause(wire, 5);
    const std::optional<Received> received = awaitFirstByte(wire);
    const bool mayBeClean = received && received->lineErrors == 0 && flushInTime;
    wire.os.SleepRunning(5, mayBeClean && !nextRan ? next : BetweenExchanges{});
    nextRan = nextRan || mayBeClean;
    asked.byteCame = received.has_value();
    if (!flushInTime) {
        asked.reply = Reply::Of(Reply::Kind::Unproven, received ? received->byte : std::uint8_t{0});
        return asked;
    }
    if (!received) {
        return asked;
    }
    // Looked at for a garbled byte too, so that every ask that got a byte ends alike.
    const bool more = dataReady(wire);
    if (received->lineErrors != 0) {
        asked.reply = Reply::Of(Reply::Kind::Garbled, received->byte);
    } else {
        asked.reply = more ? Reply::Doubtful(received->byte) : Reply::Clean(received->byte);
    }
    return asked;
}

// Asks until a clean reply, `maxAsks` times at most: one lost reply must not cost a whole
// transfer. A clean byte is the answer, whatever it says, so a wrong one is never asked again.
Reply replyExchange(const Wire& wire, int command, int first, int second,
                    const BetweenExchanges& next, unsigned maxAsks) {
    bool nextRan = false;
    std::optional<unsigned> lateMs;
    for (unsigned ask = 1;; ++ask) {
        if (ask > 1) {
            wire.smallPort.note("ask" + std::to_string(ask));
        }
        Asked asked = askOnce(wire, command, first, second, next, nextRan);
        asked.reply.asks = ask;
        if (!asked.reply.clean()) {
            awaitQuietLine(wire, asked.lastByteNs, asked.byteCame, lateMs);
        }
        if (asked.reply.clean() || ask >= maxAsks) {
            asked.reply.lateMs = lateMs;
            if (!nextRan && next) {
                next();
            }
            return asked.reply;
        }
    }
}

// Converted before anything goes out: a lone command byte would run into the next frame.
// Limited as the slider limits it, so the unit gets the speed the slider then shows.
int typedSpeed(const std::string& text) {
    return std::clamp(core::StrToInt(text), LowestSpeed, HighestSpeed);
}

void sendDirect(const Wire& wire, int command, const std::string& text) {
    const int value = typedSpeed(text);
    pause(wire, 10);
    send(wire, command);
    pause(wire, 10);
    send(wire, value);
    pause(wire, 10);
    send(wire, TypedSpeedMarker);
    pause(wire, 10);
}

}  // namespace

void StartLine(const Wire& wire) {
    InitUart(wire.smallPort, wire.base);
    pause(wire, LineQuietMs);
}

Reply ProbeExchange(const Wire& wire) {
    const RealtimeExchange realtime(wire.os);
    return replyExchange(wire, CmdProbe, 0, 0, {}, MaxAsks);
}

void SendM1Speed(const Wire& wire, int value) {
    const RealtimeExchange realtime(wire.os);
    sendFrame5(wire, CmdM1Speed, value, 0);
}

void SendM2Speed(const Wire& wire, int value) {
    const RealtimeExchange realtime(wire.os);
    sendFrame5(wire, CmdM2Speed, value, 0);
}

void SendM1SpeedDirect(const Wire& wire, const std::string& text) {
    const RealtimeExchange realtime(wire.os);
    sendDirect(wire, CmdM1Speed, text);
}

void SendM2SpeedDirect(const Wire& wire, const std::string& text) {
    const RealtimeExchange realtime(wire.os);
    sendDirect(wire, CmdM2Speed, text);
}

void SendM1Entry(const Wire& wire, const std::string& text) {
    const RealtimeExchange realtime(wire.os);
    const int value = typedSpeed(text);
    send(wire, CmdM1Speed);
    pause(wire, 10);
    send(wire, value);
    pause(wire, LineQuietMs);
}

void SendKeypadLock(const Wire& wire) {
    const RealtimeExchange realtime(wire.os);
    sendFrame5(wire, CmdLock, 0, 0);
}

void SendKeypadUnlock(const Wire& wire) {
    const RealtimeExchange realtime(wire.os);
    sendFrame5(wire, CmdUnlock, 0, 0);
}

Reply ReadEepromByte(const Wire& wire, std::uint8_t address, const BetweenExchanges& next,
                     unsigned maxAsks) {
    const RealtimeExchange realtime(wire.os);
    return replyExchange(wire, CmdReadByte, address, address, next, maxAsks);
}

Reply VerifyReadEepromByte(const Wire& wire, std::uint8_t address, const BetweenExchanges& next,
                           unsigned maxAsks) {
    const RealtimeExchange realtime(wire.os);
    return replyExchange(wire, CmdReadByte, address, 0, next, maxAsks);
}

void WriteEepromByte(const Wire& wire, std::uint8_t address, std::uint8_t data,
                     const BetweenExchanges& next) {
    const RealtimeExchange realtime(wire.os);
    send(wire, CmdWriteByte);
    pause(wire, 10);
    send(wire, address);
    pause(wire, 10);
    send(wire, data);
    wire.os.SleepRunning(10, next);
}

}  // namespace devlink
