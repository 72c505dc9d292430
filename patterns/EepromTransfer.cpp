#include "patterns/EepromTransfer.h"

#include <algorithm>

namespace patterns {

namespace {
constexpr unsigned SettleMs = 100;

// Reports each address once, before it is transferred. The next address's report can run in the
// pause that ends the one before, where a repaint of the progress costs the transfer no time.
class Reports {
public:
    Reports(const TransferProgress& progress, std::size_t count)
        : progress_(progress), count_(count) {}

    void before(std::size_t address) {
        if (progress_ && address == next_) {
            ++next_;
            progress_(static_cast<int>(address));
        }
    }
    devlink::BetweenExchanges after(std::size_t address) {
        if (!progress_ || address + 1 >= count_) {
            return {};
        }
        return [this, address] { before(address + 1); };
    }

private:
    const TransferProgress& progress_;
    const std::size_t count_;
    std::size_t next_ = 0;
};

// How often an address may be asked: after an address that failed every ask, once.
class AskBudget {
public:
    unsigned asks() const { return exhausted_ ? 1 : devlink::MaxAsks; }
    void spent(const devlink::Reply& reply) { exhausted_ = exhausted_ || !reply.clean(); }

private:
    bool exhausted_ = false;
};
}  // namespace

std::vector<std::size_t> AskedAgain(const EepromReplies& replies) {
    std::vector<std::size_t> addresses;
    for (std::size_t a = 0; a < replies.size(); ++a) {
        if (replies[a].clean() && replies[a].asks > 1) {
            addresses.push_back(a);
        }
    }
    return addresses;
}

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
        return !reply.clean() && reply.kind != devlink::Reply::Kind::None;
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
    Reports reports(progress, result.replies.size());
    AskBudget budget;
    for (std::size_t a = 0; a < result.replies.size(); ++a) {
        reports.before(a);
        // A read that stops at a failure must not report an address it will not ask.
        result.replies[a] = devlink::ReadEepromByte(
            wire, static_cast<std::uint8_t>(a),
            onFailure == OnFailure::Continue ? reports.after(a) : devlink::BetweenExchanges{},
            budget.asks());
        budget.spent(result.replies[a]);
        if (!result.replies[a].clean() && onFailure == OnFailure::Stop) {
            break;
        }
    }
    return result;
}

WriteResult VerifyEeprom(const devlink::Wire& wire, const PatternImage& image,
                         const TransferProgress& progress) {
    WriteResult result;
    Reports reports(progress, image.size());
    AskBudget budget;
    for (std::size_t a = 0; a < image.size(); ++a) {
        reports.before(a);
        result.readBack[a] = devlink::VerifyReadEepromByte(wire, static_cast<std::uint8_t>(a),
                                                           reports.after(a), budget.asks());
        budget.spent(result.readBack[a]);
        // Silence or a doubtful reply is never taken for the byte that was written.
        if (result.readBack[a].answer() != image[a]) {
            result.mismatches.push_back(a);
        }
    }
    return result;
}

WriteResult WriteEeprom(const devlink::Wire& wire, const PatternImage& image,
                        const TransferProgress& progress, const std::function<void()>& verifying) {
    Reports reports(progress, image.size());
    for (std::size_t a = 0; a < image.size(); ++a) {
        reports.before(a);
        devlink::WriteEepromByte(wire, static_cast<std::uint8_t>(a), image[a], reports.after(a));
    }
    wire.os.Sleep(SettleMs);

    if (verifying) {
        verifying();
    }
    return VerifyEeprom(wire, image, progress);
}

}  // namespace patterns
