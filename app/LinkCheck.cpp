// zentrova-linkcheck: drives the UART at COM2 through the PC's own I/O ports and checks the link
// to a unit on the other end: the UART's identification, the probe, EEPROM writes that flip every
// bit both ways, and a full read-back. Exits 0 when every check passes, 1 when one fails and 3
// when the ports cannot be had.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link/Exchanges.h"
#include "link/PortBytes.h"
#include "link/Uart.h"
#include "patterns/EepromTransfer.h"
#include "patterns/PatternImage.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/DirectPortBackend.h"
#include "platform/portio/TSmallPort.h"

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitNoPorts = 3;

// FIFOs on and no interrupt pending; FlushReceiveFifo writes this value back as the FIFO setting.
constexpr std::uint8_t IirFifosIdle = 0xC1;

bool report(bool ok, const std::string& text) {
    std::printf("%s%s%s\n", ok ? "" : "FAIL ", text.c_str(), ok ? " ok" : "");
    std::fflush(stdout);
    return ok;
}

std::string hex(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned{value});
    return text;
}

// "address 77 (read 0x20)": what came back tells a reply that came too late (0x00 or an earlier
// address's byte) from a write the unit lost.
std::string listMismatches(const std::vector<std::size_t>& addresses,
                           const patterns::PatternImage& readBack) {
    std::string text = addresses.size() == 1 ? "address" : "addresses";
    for (std::size_t address : addresses) {
        text += " " + std::to_string(address) + " (read " + hex(readBack[address]) + ")";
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
    const std::uint8_t iir = devlink::ReadPortByte(smallPort, base + devlink::RegFifo);
    return report(
        iir == IirFifosIdle,
        "iir " + hex(iir) + (iir == IirFifosIdle ? "" : ", expected " + hex(IirFifosIdle)));
}

bool checkProbe(const devlink::Wire& wire) {
    const std::uint8_t answer = devlink::ProbeExchange(wire);
    return report(
        answer == devlink::ProbeAnswer,
        "probe " + hex(answer) +
            (answer == devlink::ProbeAnswer ? "" : ", expected " + hex(devlink::ProbeAnswer)));
}

bool checkWrite(const devlink::Wire& wire, std::uint8_t mask) {
    const patterns::WriteResult result = patterns::WriteEeprom(wire, flipping(mask), {}, {});
    return report(
        result.verified(),
        "write+verify " + hex(mask) +
            (result.verified() ? "" : " at " + listMismatches(result.mismatches, result.readBack)));
}

bool checkRead(const devlink::Wire& wire, const patterns::PatternImage& expected) {
    patterns::PatternImage image{};
    patterns::ReadEeprom(wire, image, {});
    std::vector<std::size_t> differing;
    for (std::size_t a = 0; a < image.size(); ++a) {
        if (image[a] != expected[a]) {
            differing.push_back(a);
        }
    }
    return report(differing.empty(),
                  "read " + std::to_string(image.size()) + " bytes" +
                      (differing.empty() ? "" : " at " + listMismatches(differing, image)));
}

}  // namespace

int main() {
    platform::TSmallPort smallPort(std::make_unique<platform::DirectPortBackend>());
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
    platform::LinuxOs os;
    const devlink::Wire wire{smallPort, os, devlink::Com2Base};
    devlink::InitUart(smallPort, wire.base);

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
