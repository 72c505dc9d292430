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

std::vector<std::size_t> ReadResult::unanswered() const {
    std::vector<std::size_t> addresses;
    for (std::size_t a = 0; a < replies.size(); ++a) {
        if (!replies[a]) {
            addresses.push_back(a);
        }
    }
    return addresses;
}

std::optional<PatternImage> ReadResult::image() const {
    PatternImage bytes{};
    for (std::size_t a = 0; a < replies.size(); ++a) {
        if (!replies[a]) {
            return std::nullopt;
        }
        bytes[a] = *replies[a];
    }
    return bytes;
}

ReadResult ReadEeprom(const devlink::Wire& wire, const TransferProgress& progress,
                      OnSilence onSilence) {
    ReadResult result;
    for (std::size_t a = 0; a < result.replies.size(); ++a) {
        report(progress, a);
        result.replies[a] = devlink::ReadEepromByte(wire, static_cast<std::uint8_t>(a));
        if (!result.replies[a] && onSilence == OnSilence::Stop) {
            break;
        }
    }
    return result;
}

WriteResult VerifyEeprom(const devlink::Wire& wire, const PatternImage& image,
                         const TransferProgress& progress) {
    WriteResult result;
    for (std::size_t a = 0; a < image.size(); ++a) {
        report(progress, a);
        result.readBack[a] = devlink::VerifyReadEepromByte(wire, static_cast<std::uint8_t>(a));
        // Silence is never taken for the byte that was written, not even for a 0.
        if (result.readBack[a] != image[a]) {
            result.mismatches.push_back(a);
        }
    }
    return result;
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
    return VerifyEeprom(wire, image, progress);
}

}  // namespace patterns
