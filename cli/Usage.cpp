#include "cli/Usage.h"

#include "cli/PortRoute.h"

namespace cli {

std::string HelpText() {
    return std::string(R"(usage: zentrova-cli LINE [-q] COMMAND [ARGUMENTS]
       zentrova-cli show FILE
       zentrova-cli --help | --version

Talks to the laser unit with the same exchanges as the Zentrova window. Every command that
talks to the unit probes it first and stops when it does not answer.

LINE, one of:
)") + LineHelp() +
           R"(  --demo              the simulated unit of zentrova-demo, in this process

Commands:
  probe               does the unit answer?
  read FILE           the 128-byte EEPROM into a pattern file (replaced only once complete)
  write FILE          the pattern file into the EEPROM, then every byte read back and compared
  verify FILE         the EEPROM compared with the pattern file, without writing
  speed M1|M2 VALUE   a motor's speed, 0 to 99 (50 stops it)
  stop                both motors to 50
  lock, unlock        the unit's keypad
  show FILE           the pattern file as the window's grid shows it: pattern, M1, M2

Options:
  -q, --quiet         no progress bars and no result lines; errors still go to stderr
  -h, --help          this text
  --version           the version

Progress bars go to stderr when it is a terminal.

Environment:
  ZENTROVA_TRACE=FILE every port write, read and pause is appended to FILE with its
                      monotonic time, as "4711.020135 w2F8:45"; an empty read shows "--"

Exit status:
  0  done
  1  the unit did not answer, a byte had no reply, or the verification failed
  2  a bad command line
  3  the device or the port I/O cannot be had
  4  a pattern file or the exchange log cannot be read or written
)";
}

}  // namespace cli
