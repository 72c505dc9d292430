#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

// Which line a command talks over.
struct LinkChoice {
    enum class Kind { None, Device, Port, Demo };
    Kind kind = Kind::None;
    std::string device;  // the serial device for Kind::Device
    std::string com;     // "COM1" or "COM2" for Kind::Port
};

struct Options {
    LinkChoice link;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string command;
    std::vector<std::string> arguments;
};

// The options before the command, the command and its arguments; nullopt with `error` set
// when the line makes no sense.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace cli
