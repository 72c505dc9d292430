#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/Connection.h"

namespace cli {

// What a command is given. The line is opened at the first call of `line`, so that a command
// checks its arguments and files before it claims a device.
struct CommandContext {
    std::function<Connection&()> line;
    const std::vector<std::string>& arguments;
    bool progress;  // progress bars on stderr, which is a terminal
    // A result line on stdout, or on stderr where stdout carries the pattern file.
    void result(const std::string& line, bool onStderr = false) const;
    // A line on stderr about how the command went, unless `line` is empty.
    void note(const std::string& line) const;
};

// "at address 37 of 128", for what a transfer stopped at.
std::string AtAddress(int address);

// Each returns the exit status or throws Failure or Interrupted.
int ProbeCommand(const CommandContext& context);
int ReadCommand(const CommandContext& context);
int WriteCommand(const CommandContext& context);
int VerifyCommand(const CommandContext& context);
int SpeedCommand(const CommandContext& context);
int StopCommand(const CommandContext& context);
int LockCommand(const CommandContext& context);
int UnlockCommand(const CommandContext& context);
int ShowCommand(const CommandContext& context);

}  // namespace cli
