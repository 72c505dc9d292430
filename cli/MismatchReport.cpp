/*
 * Builds the text of a failed verification: a count, then an indented line per mismatched address
 * with what came back and what was expected.
 */
#include "cli/MismatchReport.h"

#include "cli/AddressName.h"

namespace cli {

std::string MismatchReport(const patterns::WriteResult& result,
                           const patterns::PatternImage& expected) {
    const std::size_t count = result.mismatches.size();
    std::string text = "verification failed at " + std::to_string(count) + " of " +
                       std::to_string(expected.size()) +
                       (expected.size() == 1 ? " address" : " addresses");
    for (std::size_t address : result.mismatches) {
        // mismatches holds addresses, so each one indexes readBack and expected directly; a reply
        // that is not clean is given in words instead of as a number.
        const devlink::Reply& reply = result.readBack[address];
        text += "\n  address " + std::to_string(address) + " (" + PatternOf(address) + "): " +
                (reply.clean() ? "read " + std::to_string(reply.byte) : devlink::ReplyText(reply)) +
                ", expected " + std::to_string(expected[address]);
    }
    return text;
}

}  // namespace cli
