// StrToInt against a parser written here from the rules alone, on any text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/Errors.h"
#include "core/StrToInt.h"

namespace {

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return std::string_view("0123456789abcdefABCDEF").find(c) != std::string_view::npos;
}

// Validates the whole text first, then measures the significant digits, and only converts what
// is short enough to fit.
std::optional<int> referenceValue(std::string_view text) {
    std::size_t pos = 0;
    // Only leading blanks are skipped; a blank after the number fails the digit check below.
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    std::string_view number = text.substr(pos);

    bool hex = false;
    // Only a lower-case x counts: "0X1F" stays decimal and fails at the X. A sign is looked for
    // only without a prefix, so "$-5" is refused too.
    for (std::string_view prefix : {"0x", "$", "x"}) {
        if (number.starts_with(prefix)) {
            hex = true;
            number.remove_prefix(prefix.size());
            break;
        }
    }
    bool negative = false;
    if (!hex && !number.empty() && (number.front() == '-' || number.front() == '+')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    // Catches a blank text as well as a lone prefix or sign.
    if (number.empty()) {
        return std::nullopt;
    }
    for (char c : number) {
        if (!(hex ? isHexDigit(c) : isDecimalDigit(c))) {
            return std::nullopt;
        }
    }

    // Leading zeros must not count towards the length: "00000000001" is 1, and "000" shrinks to
    // nothing and is taken as 0 below.
    const std::size_t firstSignificant = number.find_first_not_of('0');
    number.remove_prefix(firstSignificant == std::string_view::npos ? number.size()
                                                                    : firstSignificant);
    // Eight hex or ten decimal digits fit 64 bits, so stoll cannot overflow; the exact int range
    // is tested afterwards.
    if (number.size() > (hex ? 8u : 10u)) {
        return std::nullopt;
    }
    const std::int64_t magnitude =
        number.empty() ? 0 : std::stoll(std::string(number), nullptr, hex ? 16 : 10);
    // The negative side reaches one further: -2147483648 passes, 2147483648 does not. Hex has no
    // sign, so "$FFFFFFFF" is refused rather than read as -1.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    if (magnitude > limit) {
        return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "strtoint_fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<int> expected = referenceValue(text);

    std::optional<int> actual;
    std::string message;
    try {
        // Only EConvertError counts as a refusal; an exception of an unrelated type would escape
        // and end the run. actual stays empty after a throw, which must match an empty expected.
        actual = core::StrToInt(text);
    } catch (const core::EConvertError& error) {
        message = error.what();
    }

    require(actual == expected, "value or failure differs from the reference");
    if (!expected) {
        // what() ends at the first NUL the text holds.
        const std::string full = "'" + text + "' is not a valid integer value";
        require(message == full.c_str(), "wrong error message");
    }
    return 0;
}
