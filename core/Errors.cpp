/*
 * Completes an error message with a full stop, judging by its last byte alone.
 */
#include "core/Errors.h"

namespace core {

std::string DefaultErrorText(const std::string& message) {
    // Unsigned, so that a last byte above 127, as in UTF-8 text, also sorts after '.'.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + '.';
    }
    return message;
}

}  // namespace core
