/*
 * Builds the operator's texts about EEPROM reads from lists of addresses, one for a read that
 * failed and one for addresses that had to be asked again.
 */
#include "patterns/TransferMessages.h"

namespace patterns {

std::string FailedReadText(const ReadResult& result) {
    const std::vector<std::size_t> failed = result.failed();
    // Calling front() on an empty vector is undefined, so an empty list reports address 0.
    const std::size_t first = failed.empty() ? 0 : failed.front();
    const std::string what =
        result.anyDoubtful() ? "Laser nije dao cist odgovor na " : "Laser nije odgovorio na ";
    return what + std::to_string(failed.size()) + " od " + std::to_string(ImageSize) +
           " adresa (prva: " + std::to_string(first) + "). Tabela nije promenjena.";
}

std::string AskedAgainText(const std::vector<std::size_t>& addresses) {
    if (addresses.empty()) {
        return {};
    }
    // A single address 5 gives "1 address answered only when asked again: 5".
    std::string text = std::to_string(addresses.size()) +
                       (addresses.size() == 1 ? " address" : " addresses") +
                       " answered only when asked again:";
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        text += (i == 0 ? " " : ", ") + std::to_string(addresses[i]);
    }
    return text;
}

}  // namespace patterns
