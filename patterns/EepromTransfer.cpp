#include "patterns/EepromTransfer.h"

namespace patterns {

namespace {
constexpr unsigned SettleMs = 100;

void report(const TransferProgress& progress, std::size_t address) {
    if (progress) {
        progress(static_cast<int>(address));
    }
}
}  // namespace

void ReadEeprom(const devlink::Wire& wire, PatternImage& image, const TransferProgress& progress) {
    for (std::size_t a = 0; a < image.size(); ++a) {
        report(progress, a);
        image[a] = devlink::ReadEepromByte(wire, static_cast<std::uint8_t>(a));
    }
}

WriteResult WriteEeprom(const devlink::Wire& wire, const PatternImage& image,
                        const TransferProgress& progress, const std::function<void()>& verifying) {
    for (std::size_t a = 0; a < image.size(); ++a) {
        report(progress, a);
        devlink::WriteEepromByte(wire, static_cast<std::uint8_t>(a), image[a]);
    }
    wire.os.Sleep(SettleMs);

    if (verifying) {
        verifying();
    }
    WriteResult result;
    for (std::size_t a = 0; a < image.size(); ++a) {
        report(progress, a);
        result.readBack[a] = devlink::VerifyReadEepromByte(wire, static_cast<std::uint8_t>(a));
        if (result.readBack[a] != image[a]) {
            result.mismatches.push_back(a);
        }
    }
    return result;
}

}  // namespace patterns
