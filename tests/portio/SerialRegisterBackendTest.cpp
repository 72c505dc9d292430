/*
 * Drives the register backend through byte reads and writes at port addresses and checks which
 * device calls come of them, written as one line of text. The backend is given a factory that
 * makes a ScriptedLine for a COM name. Each line works on the Script it was handed, which holds
 * the claims, the pending input, the refusals to play and the log of calls. A test prepares the
 * Script, touches registers and compares what Script::take() returns; that also empties the log,
 * so the order of register accesses decides what each expectation sees.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"
#include "platform/portio/SerialRegisterBackend.h"

namespace {

using device::Com1Base;
using device::Com2Base;
using namespace device::uart;
using platform::SerialLine;
using Refusal = SerialLine::Refusal;

// The devices behind the COM names and every call made on them, as one line of text.
struct Script {
    // The claim that claimed() reports for a name, and the bytes that ScriptedLine::take() has yet
    // to hand out.
    struct Device {
        platform::ComClaim claim;
        std::vector<std::uint8_t> input;
    };
    // Keyed by the name with its colon, as in "COM2:". A name without an entry is unclaimed, so
    // erasing the entry is how a device disappears.
    std::map<std::string, Device> devices;
    // Calls refused by their name, with the error and what the refusal means.
    std::map<std::string, std::pair<int, Refusal>> refusals;
    std::vector<std::string> calls;

    // Joins the calls with "; " and clears them, so an expectation covers just the calls since the
    // last take(). No calls give an empty string.
    std::string take() {
        std::string text;
        for (const std::string& call : calls) {
            text += (text.empty() ? "" : "; ") + call;
        }
        calls.clear();
        return text;
    }
};

class ScriptedLine final : public SerialLine {
public:
    // Keeps a reference to the script, which must therefore outlive the line.
    ScriptedLine(Script& script, std::string comName)
        : script_(script), name_(std::move(comName)) {}

    // Looks the name up at each call, so a test can change or remove the claim between two
    // register accesses.
    platform::ComClaim claimed() const override {
        const auto it = script_.devices.find(name_);
        return it == script_.devices.end() ? platform::ComClaim{} : it->second.claim;
    }
    // Logs the claim's number before the error: claim 1 lost with error 5 reads "COM2: vanished 1
    // 5". Once the entry is erased, claimed() returns an empty claim.
    void vanished(std::uint64_t claim, int error) override {
        script_.calls.push_back(name_ + " vanished " + std::to_string(claim) + " " +
                                std::to_string(error));
        script_.devices.erase(name_);
    }
    void adopt(platform::Handle device) override { call("adopt", device); }
    void setLine(platform::Handle device, const device::Uart16550::LineSettings& line,
                 std::uint8_t mcr) override {
        call("setLine", device,
             std::to_string(line.baud) + " " + std::to_string(line.dataBits) +
                 " mcr=" + std::to_string(mcr));
    }
    void clear(platform::Handle device, bool receive, bool transmit) override {
        call("clear", device, std::string(receive ? "rx" : "") + (transmit ? "tx" : ""));
    }
    void setModemLines(platform::Handle device, std::uint8_t mcr) override {
        call("modem", device, std::to_string(mcr));
    }
    bool write(platform::Handle device, std::uint8_t byte) override {
        return call("write", device, std::to_string(byte));
    }
    // The log shows the room offered, not the bytes delivered: "take 7 16" means sixteen slots,
    // even if no input is there.
    Taken take(platform::Handle device, std::span<const std::uint8_t>, bool,
               std::span<Received> out) override {
        call("take", device, std::to_string(out.size()));
        std::vector<std::uint8_t>& input = script_.devices[name_].input;
        // Whatever does not fit stays for a later take: 20 bytes of input and 16 slots give 16 now
        // and leave 4.
        const std::size_t count = std::min(out.size(), input.size());
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = {input[i], 0};
        }
        input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(count));
        return {count, false};
    }
    bool awaitFirst(platform::Handle device, std::int64_t, std::optional<std::uint8_t>&) override {
        return call("await", device);
    }

private:
    // Records the call and refuses it where the script says so; true when it was done.
    bool call(const std::string& name, platform::Handle device, const std::string& detail = {}) {
        // Logged before the refusal is looked up, so a refused call shows in the text just like a
        // granted one.
        script_.calls.push_back(name_ + " " + name + " " + std::to_string(device) +
                                (detail.empty() ? "" : " " + detail));
        const auto refusal = script_.refusals.find(name);
        if (refusal == script_.refusals.end()) {
            return true;
        }
        refuse(name.c_str(), refusal->second.first, refusal->second.second);
        return false;
    }

    Script& script_;
    const std::string name_;
};

class SerialRegisters : public ::testing::Test {
protected:
    SerialRegisters() { script.devices["COM2:"].claim = {7, 1}; }
    // Programs 4800 8N1: with the latch open, 24 and 0 are the low and high divisor bytes, and
    // 115200 / 24 = 4800. Writing 0x03 closes the latch and sets eight data bits; the FIFO and
    // modem control writes follow.
    void initUart() {
        const std::pair<unsigned, std::uint8_t> writes[] = {{RegLcr, LcrDlab}, {RegData, 24},
                                                            {RegIer, 0},       {RegLcr, 0x03},
                                                            {RegFifo, 0xC7},   {RegMcr, 0x0B}};
        for (const auto& [offset, value] : writes) {
            backend.writeByte(static_cast<std::uint16_t>(Com2Base + offset), value);
        }
    }

    // Declared before the backend, so it is destroyed after it: the lines that the factory makes
    // refer to this script.
    Script script;
    platform::SerialRegisterBackend backend{[this](const std::string& comName) {
        return std::make_unique<ScriptedLine>(script, comName);
    }};
};

TEST_F(SerialRegisters, ANewClaimIsAdoptedOnceAndEachRegisterReachesItsCall) {
    // Without a claim nothing is called and the registers read 0.
    backend.writeByte(Com1Base, 0x45);
    EXPECT_EQ(backend.readByte(Com1Base + RegLsr), 0);
    EXPECT_EQ(backend.readByte(0x3E8 + RegLsr), 0);
    EXPECT_EQ(script.take(), "");

    // The line stays as claimed until the UART is programmed.
    EXPECT_EQ(backend.readByte(Com2Base + RegLsr), 0x60);
    EXPECT_EQ(script.take(), "COM2: adopt 7; COM2: take 7 16");
    initUart();
    EXPECT_EQ(script.take(), "COM2: setLine 7 4800 8 mcr=0; COM2: clear 7 rxtx; COM2: modem 7 11");
    backend.writeByte(Com2Base, 0x45);
    EXPECT_EQ(script.take(), "COM2: write 7 69");

    // With the divisor latch open, the data register is the latch: the device is not read.
    script.devices["COM2:"].input.assign(20, 0x30);
    // Opening the latch causes no device call; closing it sets the line again, now with the modem
    // lines programmed before (mcr=11).
    backend.writeByte(Com2Base + RegLcr, LcrDlab | 0x03);
    EXPECT_EQ(backend.readByte(Com2Base), 24);
    backend.writeByte(Com2Base + RegLcr, 0x03);
    EXPECT_EQ(script.take(), "COM2: setLine 7 4800 8 mcr=11");

    // A full FIFO asks the device for nothing more.
    EXPECT_EQ(backend.readByte(Com2Base + RegLsr), 0x61);
    EXPECT_EQ(backend.readByte(Com2Base + RegLsr), 0x61);
    EXPECT_EQ(script.take(), "COM2: take 7 16");
    EXPECT_EQ(backend.readByte(Com2Base), 0x30);
    // Reading one byte left 15 of 16 in the FIFO, so this status read asks for a single byte to
    // fill it up.
    EXPECT_EQ(backend.readByte(Com2Base + RegLsr), 0x61);
    EXPECT_EQ(script.take(), "COM2: take 7 1");

    // The same device claimed anew is adopted again; a waiting byte needs no wait.
    script.devices["COM2:"].claim.claim = 2;
    EXPECT_TRUE(backend.awaitReceived(Com2Base, 50'000'000));
    // Waiting applies to the data register; at the line status address the answer is false
    // although a byte is there.
    EXPECT_FALSE(backend.awaitReceived(Com2Base + RegLsr, 50'000'000));
    EXPECT_EQ(script.take(), "COM2: adopt 7");
    EXPECT_EQ(backend.deviceFailure().count, 0u);
    EXPECT_EQ(backend.lastFailure(), std::nullopt);
}

TEST_F(SerialRegisters, ARefusalCountsByWhatItMeans) {
    using Failure = platform::SerialRegisterBackend::DeviceCallFailure;
    // One meaning of a refusal, with the failure that must be kept and the number that must be
    // counted. Aside keeps the failure uncounted, Line keeps and counts it, Gone does neither.
    struct Case {
        Refusal refusal;
        std::optional<Failure> kept;
        unsigned count;
        const char* calls;  // the refused call's register write, then the next one's
    };
    for (const Case& c :
         {Case{Refusal::Aside, Failure{"modem", 5}, 0, "COM2: modem 7 1; COM2: write 7 69"},
          Case{Refusal::Line, Failure{"modem", 5}, 1, "COM2: modem 7 1; COM2: write 7 69"},
          // Gone: the claim is dropped once, and the device is asked nothing more.
          Case{Refusal::Gone, std::nullopt, 0, "COM2: modem 7 1; COM2: vanished 1 5"}}) {
        SCOPED_TRACE(static_cast<int>(c.refusal));
        // A script and backend of its own for each case, hiding the fixture's, so that no count or
        // lost claim carries over.
        Script script;
        script.devices["COM2:"].claim = {7, 1};
        platform::SerialRegisterBackend backend{[&script](const std::string& comName) {
            return std::make_unique<ScriptedLine>(script, comName);
        }};
        // Gets the adoption over with, so that the log compared below starts at the refused call.
        backend.readByte(Com2Base + RegScr);
        script.calls.clear();
        script.refusals["modem"] = {5, c.refusal};
        backend.writeByte(Com2Base + RegMcr, McrDtr);
        backend.writeByte(Com2Base, 0x45);
        EXPECT_EQ(script.take(), c.calls);
        EXPECT_EQ(backend.lastFailure(), c.kept);
        EXPECT_EQ(backend.deviceFailure().count, c.count);
    }
}

// A device that has gone away before its first use is never used.
TEST_F(SerialRegisters, ADeviceFoundGoneWhenAdoptedIsLeftAlone) {
    // The refusal comes at the first register access, which reads 0 instead of the 0x60 of an idle
    // UART. As the claim is dropped there, the wait and the whole initialisation after it add no
    // call.
    script.refusals["adopt"] = {5, Refusal::Gone};
    EXPECT_EQ(backend.readByte(Com2Base + RegLsr), 0);
    EXPECT_FALSE(backend.awaitReceived(Com2Base, 50'000'000));
    initUart();
    EXPECT_EQ(script.take(), "COM2: adopt 7; COM2: vanished 1 5");
}

}  // namespace
