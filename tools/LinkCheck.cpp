// zentrova-linkcheck: drives the UART at COM2 through the PC's own I/O ports, or with `--device
// PATH` through that serial device and the system's driver, and checks the link to a unit on the
// other end: the UART's identification, the probe, EEPROM writes that flip every bit both ways,
// and a full read-back. Exits 0 when every check passes, 1 when one fails, 2 on a bad command
// line and 3 when the ports or the device cannot be had.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HexByte.h"
#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"
#include "device/UnitProtocol.h"
#include "link/Exchanges.h"
#include "link/PortBytes.h"
#include "patterns/EepromTransfer.h"
#include "patterns/PatternImage.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/DirectPortBackend.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/portio/TSmallPort.h"

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitNoPorts = 3;

// FIFOs on and no interrupt pending; FlushReceiveFifo writes this value back as the FIFO setting.
constexpr std::uint8_t IirFifosIdle = 0xC1;

bool report(bool ok, const std::string& text) {
    std::printf("%s%s%s\n", ok ? "" : "FAIL ", text.c_str(), ok ? " ok" : "");
    std::fflush(stdout);
    return ok;
}

std::string replyText(const devlink::Reply& reply) {
    return reply.clean() ? "read " + core::HexByte(reply.byte) : devlink::ReplyText(reply);
}

// "address 77 (read 0x20)": what came back tells a reply from an earlier address, or none at
// all, from a write the unit lost.
std::string listMismatches(const std::vector<std::size_t>& addresses,
                           const patterns::EepromReplies& readBack) {
    std::string text = addresses.size() == 1 ? "address" : "addresses";
    for (std::size_t address : addresses) {
        text += " " + std::to_string(address) + " (" + replyText(readBack[address]) + ")";
    }
    return text;
}

// Every address gets a different byte, so that a unit answering from the wrong address shows.
patterns::PatternImage flipping(std::uint8_t mask) {
    patterns::PatternImage image{};
    for (std::size_t a = 0; a < image.size(); ++a) {
        image[a] = static_cast<std::uint8_t>(mask ^ a);
    }
    return image;
}

bool checkIdentification(platform::TSmallPort& smallPort, std::uint16_t base) {
    const std::uint8_t iir = devlink::ReadPortByte(smallPort, base + device::uart::RegFifo);
    return report(iir == IirFifosIdle,
                  "iir " + core::HexByte(iir) +
                      (iir == IirFifosIdle ? "" : ", expected " + core::HexByte(IirFifosIdle)));
}

bool checkProbe(const devlink::Wire& wire) {
    const devlink::Reply answer = devlink::ProbeExchange(wire);
    const bool ok = answer.answer() == device::ProbeAnswer;
    return report(ok, "probe " + devlink::ReplyText(answer) +
                          (ok ? "" : ", expected " + core::HexByte(device::ProbeAnswer)));
}

bool checkWrite(const devlink::Wire& wire, std::uint8_t mask) {
    const patterns::WriteResult result = patterns::WriteEeprom(wire, flipping(mask), {}, {});
    return report(
        result.verified(),
        "write+verify " + core::HexByte(mask) +
            (result.verified() ? "" : " at " + listMismatches(result.mismatches, result.readBack)));
}

bool checkRead(const devlink::Wire& wire, const patterns::PatternImage& expected) {
    const patterns::EepromReplies replies = patterns::ReadEeprom(wire, {}).replies;
    std::vector<std::size_t> differing;
    for (std::size_t a = 0; a < expected.size(); ++a) {
        if (replies[a].answer() != expected[a]) {
            differing.push_back(a);
        }
    }
    return report(differing.empty(),
                  "read " + std::to_string(expected.size()) + " bytes" +
                      (differing.empty() ? "" : " at " + listMismatches(differing, replies)));
}

int usage() {
    std::fprintf(stderr, "usage: zentrova-linkcheck [--device PATH]\n");
    return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::string device;
    if (argc == 3 && std::string(argv[1]) == "--device") {
        device = argv[2];
    } else if (argc != 1) {
        return usage();
    }

    std::unique_ptr<platform::LinuxOs> os;
    std::unique_ptr<platform::PortBackend> backend;
    if (device.empty()) {
        os = std::make_unique<platform::LinuxOs>();
        backend = std::make_unique<platform::DirectPortBackend>();
    } else {
        os = std::make_unique<platform::LinuxOs>(platform::ComDeviceAssignment{{"COM2:", device}});
        backend = std::make_unique<platform::SerialDriverBackend>(*os);
    }
    platform::TSmallPort smallPort(std::move(backend));
    errno = 0;
    if (!smallPort.Open()) {
        const int error = errno;
        std::fprintf(
            stderr,
            "zentrova-linkcheck: the COM ports' I/O range was refused (%s); this needs x86 "
            "Linux and root or CAP_SYS_RAWIO\n",
            error != 0 ? std::strerror(error) : "no port access on this platform");
        return ExitNoPorts;
    }
    if (!device.empty() && os->claimComDevice("COM2:") == platform::InvalidHandle) {
        std::fprintf(stderr, "zentrova-linkcheck: %s\n", os->describeClaim("COM2:").c_str());
        return ExitNoPorts;
    }
    const devlink::Wire wire{smallPort, *os, device::Com2Base};
    devlink::StartLine(wire);

    constexpr std::uint8_t FirstMask = 0x55;
    constexpr std::uint8_t SecondMask = 0xAA;
    // Every check runs even after a failure: the full picture tells a dead line from a bad byte.
    bool passed = checkIdentification(smallPort, wire.base);
    passed = checkProbe(wire) && passed;
    passed = checkWrite(wire, FirstMask) && passed;
    passed = checkWrite(wire, SecondMask) && passed;
    passed = checkRead(wire, flipping(SecondMask)) && passed;
    return passed ? 0 : ExitFailed;
}
