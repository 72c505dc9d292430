#include "patterns/TransferMessages.h"

#include "patterns/PatternImage.h"

namespace patterns {

std::string UnansweredReadText(const std::vector<std::size_t>& unanswered) {
    const std::size_t first = unanswered.empty() ? 0 : unanswered.front();
    return "Laser nije odgovorio na " + std::to_string(unanswered.size()) + " od " +
           std::to_string(ImageSize) + " adresa (prva: " + std::to_string(first) +
           "). Tabela nije promenjena.";
}

}  // namespace patterns
