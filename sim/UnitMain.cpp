// zentrova-unit: the laser unit's firmware behind a pseudo-terminal, for running the program
// without the hardware. Prints the device to give the program, then every frame it receives.
#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "sim/PtyUnit.h"

namespace {

struct Options {
    std::string link;
    sim::LaserUnit::Faults faults;
    std::int64_t latencyTimerNs = 0;
    unsigned long frames = 0;  // 0: serve until a signal
};

// The handler receives only a signal number, so main() hands it the unit through this global. It
// is null until there is a unit to stop.
std::atomic<sim::PtyUnit*> serving{nullptr};

// stop() only stores an atomic flag and writes to a pipe, both safe in a signal handler.
void onSignal(int) {
    if (sim::PtyUnit* unit = serving.load()) {
        unit->stop();
    }
}

// Takes the whole text or nothing: a sign, trailing characters, an overflow or a value above `max`
// give nullopt. The hex prefix is cut first because from_chars does not accept it, so "0x7F" and
// "7F" both give 127, while a bare "0x" ends up empty and is refused.
std::optional<unsigned long> number(std::string_view text, int base, unsigned long max) {
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.remove_prefix(2);
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

// Milliseconds with an optional fraction ("4.5"), up to 10 s, as nanoseconds.
std::optional<std::int64_t> milliseconds(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "nan" and "inf". NaN fails every comparison, so !(value >= 0) refuses
    // it along with negatives; infinity fails the upper limit.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !(value >= 0) ||
        value > 10'000) {
        return std::nullopt;
    }
    // Adding a half rounds to the nearest nanosecond instead of cutting: 4.5 becomes 4,500,000.
    return static_cast<std::int64_t>(value * 1e6 + 0.5);
}

// Gives nullopt at the first argument that is unknown, lacks its value or has a bad one; main()
// then prints the usage. Options without a value are handled first and skip the rest of the loop,
// so the code after them can count on a value. A repeated option overrides the earlier one.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--silent") {
            options.faults.silent = true;
            continue;
        }
        if (option == "--no-read-reply") {
            options.faults.unansweredReads = true;
            continue;
        }
        if (option == "--echo") {
            options.faults.echo = true;
            continue;
        }
        if (i + 1 == argc) {
            return std::nullopt;
        }
        // Stepping `i` here keeps the value from being read as an option on the next pass, even if
        // it starts with dashes.
        const std::string_view value = argv[++i];
        // Leaves `into` untouched when the text is refused. `max` must stay within 0xFF, or the
        // cast would drop the upper bits.
        const auto byteInto = [&](int base, unsigned long max, std::optional<std::uint8_t>& into) {
            const std::optional<unsigned long> parsed = number(value, base, max);
            if (parsed) {
                into = std::uint8_t(*parsed);
            }
            return parsed.has_value();
        };
        bool valid = true;
        if (option == "--link") {
            options.link = value;
        } else if (option == "--probe-reply") {
            valid = byteInto(16, 0xFF, options.faults.probeReply);
        } else if (option == "--read-reply") {
            valid = byteInto(16, 0xFF, options.faults.readReply);
        } else if (option == "--forget") {
            // The address is decimal, unlike the byte values: "0x10" stops at the x and is
            // refused.
            valid = byteInto(10, sim::LaserUnit::EepromSize - 1, options.faults.forgetfulAddress);
        } else if (option == "--reply-delay" || option == "--latency-timer") {
            const std::optional<std::int64_t> ns = milliseconds(value);
            valid = ns.has_value();
            (option == "--reply-delay" ? options.faults.replyDelayNs : options.latencyTimerNs) =
                ns.value_or(0);
        } else if (option == "--stray") {
            valid = byteInto(16, 0xFF, options.faults.strayBeforeReply);
        } else if (option == "--duplicate" || option == "--noise") {
            const std::optional<std::int64_t> ns = milliseconds(value);
            // A duplicate may follow at once, so 0 is valid there; a noise period must be above 0.
            valid = ns.has_value() && (option == "--duplicate" || *ns > 0);
            if (option == "--duplicate") {
                options.faults.duplicateAfterNs = ns;
            } else {
                options.faults.noiseEveryNs = ns.value_or(0);
            }
        } else if (option == "--lose-reply") {
            // A refused number becomes 0, and 0 itself is not allowed, so the one test below
            // covers both. The valid range is 1 to 1000.
            options.faults.lostReplyEvery =
                static_cast<unsigned>(number(value, 10, 1000).value_or(0));
            valid = options.faults.lostReplyEvery > 0;
        } else if (option == "--frames") {
            options.frames = number(value, 10, ~0UL).value_or(0);
            // 0 is refused as an argument because in Options it means no limit.
            valid = options.frames > 0;
        } else {
            valid = false;
        }
        if (!valid) {
            return std::nullopt;
        }
    }
    return options;
}

constexpr const char* Usage =
    "usage: %s [--link PATH] [--silent] [--probe-reply HEX] [--read-reply HEX] "
    "[--no-read-reply] [--forget ADDRESS] [--reply-delay MS] [--latency-timer MS] [--stray HEX] "
    "[--duplicate MS] [--echo] [--noise MS] [--lose-reply N] [--frames N]\n";

void help(const char* program) {
    std::printf(Usage, program);
    std::printf(
        "\nThe laser unit's firmware behind a pseudo-terminal; prints the device, then each "
        "frame.\n"
        "  --link PATH         also a symbolic link to the terminal, kept across restarts\n"
        "  --silent            takes nothing in, answers nothing\n"
        "  --probe-reply HEX   answers the probe with this byte instead of \"O\"\n"
        "  --read-reply HEX    answers every EEPROM read with this byte\n"
        "  --no-read-reply     answers the probe but no EEPROM read\n"
        "  --forget ADDRESS    an EEPROM address that does not keep what is written\n"
        "  --reply-delay MS    the firmware's answer time\n"
        "  --latency-timer MS  a USB adapter that holds what it receives\n"
        "  --stray HEX         sends this byte just before each reply\n"
        "  --duplicate MS      sends each reply again, this long after it\n"
        "  --echo              a line that echoes every byte the PC sends\n"
        "  --noise MS          a noise byte (0xFF) towards the PC this often\n"
        "  --lose-reply N      a line that loses every Nth reply\n"
        "  --frames N          ends after N frames\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Looked for before parsing, so help and version work even beside a malformed option or in the
    // place of a value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            help(argv[0]);
            return 0;
        }
        if (option == "--version") {
            std::printf("zentrova-unit %s\n", ZENTROVA_VERSION);
            return 0;
        }
    }
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, Usage, argv[0]);
        return 2;
    }
    try {
        sim::PtyUnit unit(options->faults, options->link);
        unit.setLatencyTimerNs(options->latencyTimerNs);
        unsigned long frames = 0;
        // Each line is flushed because stdout is buffered in blocks when it is a pipe, which would
        // keep a reader waiting.
        unit.log = [&](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            // With --frames 3, the third frame line stops the unit and run() returns. Lines
            // starting with "line " are printed but not counted, and the tests run left to right,
            // so `++frames` is reached only for a line that counts.
            if (options->frames != 0 && !line.starts_with("line ") && ++frames == options->frames) {
                unit.stop();
            }
        };
        std::printf("Device: %s\n", unit.devicePath().c_str());
        std::fflush(stdout);

        // Set before the handlers are installed, so the first signal they catch already finds the
        // unit.
        serving = &unit;
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        unit.run();
        // The unit is destroyed at the end of this block, so a later signal must find null.
        serving = nullptr;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
