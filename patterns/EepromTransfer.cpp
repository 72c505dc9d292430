/*
 * Moves the image to or from the unit one address at a time, keeping each address's reply so that
 * silence and a doubtful byte stay distinct. ReadEeprom fills the replies, from which ReadResult
 * derives an image or the failures. WriteEeprom collects no replies while writing, so it ends in
 * VerifyEeprom, which reads everything back.
 */
#include "patterns/EepromTransfer.h"

#include <algorithm>

namespace patterns {

namespace {
constexpr unsigned SettleMs = 100;

void report(const TransferProgress& progress, std::size_t address) {
    // Calling an empty std::function throws, so this test lets a caller go without progress.
    if (progress) {
        progress(static_cast<int>(address));
    }
}
}  // namespace

// Addresses never asked keep the default reply None and count as failed: a read stopped at address
// 5 lists 5 to 127.
std::vector<std::size_t> ReadResult::failed() const {
    std::vector<std::size_t> addresses;
    for (std::size_t a = 0; a < replies.size(); ++a) {
        if (!replies[a].clean()) {
            addresses.push_back(a);
        }
    }
    return addresses;
}

bool ReadResult::anyDoubtful() const {
    return std::any_of(replies.begin(), replies.end(), [](const devlink::Reply& reply) {
        return reply.kind == devlink::Reply::Kind::Doubtful;
    });
}

std::optional<PatternImage> ReadResult::image() const {
    PatternImage bytes{};
    for (std::size_t a = 0; a < replies.size(); ++a) {
        if (!replies[a].clean()) {
            return std::nullopt;
        }
        bytes[a] = replies[a].byte;
    }
    return bytes;
}

ReadResult ReadEeprom(const devlink::Wire& wire, const TransferProgress& progress,
                      OnFailure onFailure) {
    ReadResult result;
    for (std::size_t a = 0; a < result.replies.size(); ++a) {
        report(progress, a);
        result.replies[a] = devlink::ReadEepromByte(wire, static_cast<std::uint8_t>(a));
        // The failing reply is already stored, so it is listed and its kind is kept.
        if (!result.replies[a].clean() && onFailure == OnFailure::Stop) {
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
        // Silence or a doubtful reply is never taken for the byte that was written.
        if (result.readBack[a].answer() != image[a]) {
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
    // Without this the first verify read would follow the last write after only that write's own
    // 10 ms pause.
    wire.os.Sleep(SettleMs);

    if (verifying) {
        verifying();
    }
    // Progress starts again at address 0, so a full write reports each address twice.
    return VerifyEeprom(wire, image, progress);
}

}  // namespace patterns
