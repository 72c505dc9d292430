#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sim/PseudoTerminal.h"

// A pseudo-terminal pair: the program opens path() as its serial device, the test plays the
// other end through the master.
class PseudoTerminal {
public:
    PseudoTerminal() {
        sim::PseudoTerminalMaster terminal = sim::OpenPseudoTerminal(O_NONBLOCK);
        master_ = terminal.master;
        if (master_ >= 0) {
            path_ = terminal.path;
            // Raw from the start, so nothing is echoed back before the program sets the line.
            const int slave = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
            termios tio{};
            tcgetattr(slave, &tio);
            cfmakeraw(&tio);
            tcsetattr(slave, TCSANOW, &tio);
            ::close(slave);
        }
    }
    ~PseudoTerminal() { hangUp(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& path() const { return path_; }

    // What the program has sent so far.
    std::vector<std::uint8_t> received() {
        std::vector<std::uint8_t> bytes;
        std::uint8_t buffer[256];
        ssize_t n = 0;
        while (master_ >= 0 && (n = ::read(master_, buffer, sizeof buffer)) > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }
    void send(const std::vector<std::uint8_t>& bytes) {
        if (::write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
            path_.clear();
        }
    }
    // The device goes away, as when the unit's process ends.
    void hangUp() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

private:
    int master_ = -1;
    std::string path_;
};
