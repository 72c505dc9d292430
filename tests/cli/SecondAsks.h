#pragma once

#include <regex>
#include <string>

// A command's stderr without its line on the addresses that answered only when asked again: a
// loaded machine may cost a second ask, and a test of the other lines must not hang on the load.
inline std::string WithoutSecondAsks(const std::string& err) {
    static const std::regex note("^[0-9]+ address(es)? answered only when asked again: [0-9, ]+\n");
    return std::regex_replace(err, note, "", std::regex_constants::format_first_only);
}
