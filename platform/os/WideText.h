#pragma once

#include <string>

namespace platform {

// The program's texts are UTF-8; Windows takes and gives UTF-16. Invalid sequences become
// U+FFFD rather than ending the text.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace platform
