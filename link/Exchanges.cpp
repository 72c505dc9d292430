#include "link/Exchanges.h"

#include <algorithm>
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
// complete the Enter frame as a frame of another meaning.
constexpr unsigned EntryQuietMs = HalfFrameTimeoutMs + 10;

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

bool dataReady(const Wire& wire) {
    return (ReadPortByte(wire.smallPort, wire.base + device::uart::RegLsr) &
            device::uart::LsrDataReady) != 0;
}

// The fixed pauses are over when this runs, so a reply that is on time is read at once; a late
// one is waited for on the device where there is one, else watched for on the line status in
// steps. RBR is read once either way, as the hardware expects.
std::optional<std::uint8_t> awaitFirstByte(const Wire& wire) {
    const std::int64_t deadline = wire.os.monotonicNs() + std::int64_t{ReplyTimeoutMs} * 1'000'000;
    for (;;) {
        const bool ready = dataReady(wire);
        const std::int64_t now = wire.os.monotonicNs();
        if (ready || now >= deadline) {
            const std::uint8_t byte = ReadPortByte(wire.smallPort, wire.base);
            return ready ? std::optional{byte} : std::nullopt;
        }
        if (!wire.smallPort.awaitReceived(wire.base, deadline - now)) {
            pause(wire, ReplyPollMs);
        }
    }
}

// The receive FIFO is cleared before the frame and again as soon as its last byte is written:
// the unit cannot answer before that byte has crossed the line (2.08 ms), so whatever is there
// by then is a late byte of an earlier exchange, an echo or noise. A byte behind the reply
// before the exchange ends makes the reply doubtful: which of the two is the unit's is unknown.
Reply replyExchange(const Wire& wire, int command, int first, int second,
                    const BetweenExchanges& next) {
    FlushReceiveFifo(wire.smallPort, wire.base);
    send(wire, command);
    pause(wire, 5);
    send(wire, first);
    pause(wire, 5);
    send(wire, second);
    FlushReceiveFifo(wire.smallPort, wire.base);
    pause(wire, 5);
    const std::optional<std::uint8_t> byte = awaitFirstByte(wire);
    wire.os.SleepRunning(5, next);
    if (!byte) {
        return {};
    }
    return dataReady(wire) ? Reply::Doubtful(*byte) : Reply::Clean(*byte);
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

Reply ProbeExchange(const Wire& wire) {
    const RealtimeExchange realtime(wire.os);
    return replyExchange(wire, CmdProbe, 0, 0, {});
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
    pause(wire, EntryQuietMs);
}

void SendKeypadLock(const Wire& wire) {
    const RealtimeExchange realtime(wire.os);
    sendFrame5(wire, CmdLock, 0, 0);
}

void SendKeypadUnlock(const Wire& wire) {
    const RealtimeExchange realtime(wire.os);
    sendFrame5(wire, CmdUnlock, 0, 0);
}

Reply ReadEepromByte(const Wire& wire, std::uint8_t address, const BetweenExchanges& next) {
    const RealtimeExchange realtime(wire.os);
    return replyExchange(wire, CmdReadByte, address, address, next);
}

Reply VerifyReadEepromByte(const Wire& wire, std::uint8_t address, const BetweenExchanges& next) {
    const RealtimeExchange realtime(wire.os);
    return replyExchange(wire, CmdReadByte, address, 0, next);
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
