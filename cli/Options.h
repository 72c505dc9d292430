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
    bool quiet = false;   // no progress bars
    int verbosity = 0;    // 1: each exchange in words; 2: also every register access
    std::string lineLog;  // --log: where the bytes on the line go
    bool help = false;
    bool version = false;
    std::string command;
    std::vector<std::string> arguments;
};

// Options anywhere on the line, as "--device PATH", "--device=PATH" or "-d PATH", short ones
// also together ("-vv", "-qv"); "--" ends them, and "-" is an argument (standard input or
// output). The first other word is the command, the rest its arguments. nullopt with `error`
// set when the line makes no sense.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace cli
