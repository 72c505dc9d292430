/*
 * Puts the space before a minus sign too: -5 gives " -5".
 */
#include "patterns/CellText.h"

namespace patterns {

std::string CellText(int value) {
    return " " + std::to_string(value);
}

}  // namespace patterns
