#pragma once

#include <string>

namespace core {

// Whole-number conversion: leading spaces, then an optional sign and decimal digits, or a
// hexadecimal number after "$", "x" or "0x"; the value must fit in 32 signed bits. Anything else
// throws EConvertError "'<text>' is not a valid integer value".
int StrToInt(const std::string& text);

}  // namespace core
