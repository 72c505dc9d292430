#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// Ends a command: its one-line message goes to stderr and its code is the exit status.
class Failure : public std::runtime_error {
public:
    Failure(int exitCode, const std::string& message)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

}  // namespace cli
