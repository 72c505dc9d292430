/*
 * Assembles the --help text from a common part and the lines for --device and --port that
 * PortRoute.h supplies per system. The text restates things kept elsewhere, so a change there has
 * to be made here too: the command names and argument counts in Main.cpp's table, the option
 * spellings in Options.cpp and the exit codes in ExitCodes.h.
 */
#include "cli/Usage.h"

#include "cli/PortRoute.h"

namespace cli {

// LineHelp goes in right after "LINE, one of:" and has to end with a newline, as --demo follows at
// once and would otherwise land on its last line. Its columns are typed to match the rest: option
// names start two spaces in and descriptions at the same column as here.
std::string HelpText() {
    // The help delimiter is needed because the text itself holds a closing parenthesis followed by
    // a quote, after "pattern 36 M2", which would end a plain raw string. Line breaks and indents
    // are printed as typed.
    return std::string(R"help(usage: zentrova-cli LINE [OPTIONS] COMMAND [ARGUMENTS]
       zentrova-cli show FILE
       zentrova-cli --help | --version

Talks to the laser unit with the same exchanges as the Zentrova window. Every command that
talks to the unit probes it first and stops when it does not answer. Options may come anywhere
on the line, as --opt VALUE or --opt=VALUE; "--" ends them.

LINE, one of:
)help") + LineHelp() +
           R"help(  --demo              the simulated unit of zentrova-demo, in this process

Commands, with an example each:
  probe               does the unit answer?
                        zentrova-cli -d /dev/ttyUSB0 probe
  read FILE           the 128-byte EEPROM into a pattern file (replaced only once complete)
                        zentrova-cli -d /dev/ttyUSB0 read backup.bin
  write FILE          the pattern file into the EEPROM, then every byte read back and compared
                        zentrova-cli -d /dev/ttyUSB0 write backup.bin
  verify FILE         the EEPROM compared with the pattern file, without writing
                        zentrova-cli -d /dev/ttyUSB0 verify backup.bin
  speed M1|M2 VALUE   a motor's speed, 0 to 99 (50 stops it)
                        zentrova-cli -d /dev/ttyUSB0 speed M1 30
  stop                both motors to 50
                        zentrova-cli -d /dev/ttyUSB0 stop
  lock, unlock        the unit's keypad
                        zentrova-cli -d /dev/ttyUSB0 lock
  show FILE           the pattern file as the window's grid shows it: pattern, M1, M2
                        zentrova-cli show backup.bin
FILE "-" is standard output for read and standard input for write and verify:
                        zentrova-cli -d /dev/ttyUSB0 read - | xxd

Options:
  -q, --quiet         no progress bars; results and errors are still said
  -v, --verbose       each exchange in words on stderr: "probe: O",
                      "read 36 (pattern 36 M1): 0x2A", "speed M1 30"
  -vv                 also every port access, as ZENTROVA_TRACE logs it
  --log FILE          append the bytes on the line to FILE, one line each with its time:
                      "4711.020135 > 45" sent, "4711.038410 < 4F" received
  -h, --help          this text
  --version           the version

Progress bars go to stderr when it is a terminal. A mismatch or a silent address is named
with its pattern and motor: "address 100 (pattern 36 M2)". SIGINT, SIGTERM and SIGHUP end a
command after the frame on the line: the line is put back, the device released, and where it
stopped is said.

Environment:
  ZENTROVA_TRACE=FILE every port write, read and pause is appended to FILE with its
                      monotonic time, as "4711.020135 w2F8:45"; an empty read shows "--".
                      FILE must be a regular file.

Exit status:
  0  done
  1  the unit did not answer, a byte had no reply, or the verification failed
  2  a bad command line
  3  the device or the port I/O cannot be had, or the device went away
  4  a pattern file or a log cannot be read or written
)help";
}

}  // namespace cli
