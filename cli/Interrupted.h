#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// Ends a command between two exchanges once a termination signal has come; the run then ends by
// that signal, after the line is put back and its one-line message is said.
class Interrupted : public std::runtime_error {
public:
    Interrupted(int signal, const std::string& message)
        : std::runtime_error(message), signal_(signal) {}
    int signal() const { return signal_; }

private:
    int signal_;
};

}  // namespace cli
