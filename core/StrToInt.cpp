/*
 * Turns text into a 32-bit int in two layers: parse strips spaces and picks the base and limit,
 * and parseDigits does the arithmetic in 64 bits. Both return nothing on bad input, and StrToInt
 * alone turns that into the exception.
 */
#include "core/StrToInt.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Errors.h"

namespace core {

namespace {

int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (base == 16 && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (base == 16 && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Digits to the end of the text, stopping as soon as the value passes the limit so that long
// digit strings cannot overflow.
std::optional<std::int64_t> parseDigits(std::string_view digits, int base, std::int64_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        // The value is at most the limit here, so even 2147483648 * 16 + 15 stays far inside 64
        // bits.
        value = value * base + digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::int64_t> parse(std::string_view text) {
    constexpr std::int64_t maxInt = 2147483647;
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    if (text.starts_with("0x")) {
        return parseDigits(text.substr(2), 16, maxInt);
    }
    // Hexadecimal is settled before any sign is looked for, so "-$10" goes on to the decimal
    // digits and is refused at '$'. "$FFFFFFFF" is above maxInt and is refused too, not read as
    // -1.
    if (text.starts_with('$') || text.starts_with('x')) {
        return parseDigits(text.substr(1), 16, maxInt);
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const auto value = parseDigits(text, 10, negative ? maxInt + 1 : maxInt);
    if (value && negative) {
        return -*value;
    }
    return value;
}

}  // namespace

int StrToInt(const std::string& text) {
    const auto value = parse(text);
    if (!value) {
        throw EConvertError("'" + text + "' is not a valid integer value");
    }
    return static_cast<int>(*value);
}

}  // namespace core
