/*
 * Words the error for a failed EEPROM read from the list of failed addresses; one doubtful reply
 * is enough to choose the "no clean reply" wording.
 */
#include "patterns/TransferMessages.h"

namespace patterns {

std::string FailedReadText(const ReadResult& result) {
    const std::vector<std::size_t> failed = result.failed();
    const std::size_t first = failed.empty() ? 0 : failed.front();
    const std::string what =
        result.anyDoubtful() ? "Laser nije dao cist odgovor na " : "Laser nije odgovorio na ";
    return what + std::to_string(failed.size()) + " od " + std::to_string(ImageSize) +
           " adresa (prva: " + std::to_string(first) + "). Tabela nije promenjena.";
}

}  // namespace patterns
