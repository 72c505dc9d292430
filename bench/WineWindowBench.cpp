#include "bench/WineWindowBench.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "sim/PtyUnit.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ExchangeLogLines.h"
#include "tests/support/WindowPoints.h"

namespace bench {

namespace {

constexpr double EepromReadNominalMs = 128 * 20.0;
constexpr double PlaybackPeriodMs = 1000.0;  // the period slider's first position
// Rows that leave both sliders as they were send nothing: enough for about ten ticks that send.
constexpr int PlaybackTicks = 15;

using namespace winewindow;

using Environment = std::map<std::string, std::string>;

std::int64_t nowNs() {
    return core::SteadyClock().nowNs();
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

pid_t spawn(const std::vector<std::string>& argv, const Environment& environment) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    for (const auto& [name, value] : environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// The exit status, or nothing when the child had not ended within `timeoutMs` and was killed.
std::optional<int> waitFor(pid_t pid, int timeoutMs) {
    int status = 0;
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        pause(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

bool runToEnd(const std::vector<std::string>& argv, const Environment& environment, int timeoutMs) {
    return waitFor(spawn(argv, environment), timeoutMs) == 0;
}

// An Xvfb of our own on a free display, which it picks and names on a pipe.
class Display {
public:
    Display() : xvfb_(start(name_), SIGTERM) {}

    const std::string& name() const { return name_; }

private:
    static pid_t start(std::string& name) {
        int names[2];
        if (pipe(names) != 0) {
            return -1;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(names[0]);
            const std::string fd = std::to_string(names[1]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(names[1]);
        char number[16] = {};
        const ssize_t got = pid > 0 ? read(names[0], number, sizeof number - 1) : 0;
        close(names[0]);
        if (got > 0) {
            name = ":" + std::string(number, std::strcspn(number, "\n"));
        }
        return pid;
    }

    // Before the process: it is named as the process starts.
    std::string name_;
    ChildProcess xvfb_;
};

// Whether `pid` runs zentrova.exe itself, and not a loader on its way to it.
bool runsTheProgram(pid_t pid) {
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string args((std::istreambuf_iterator<char>(cmdline)), {});
    return args.find("zentrova.exe") != std::string::npos &&
           std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe")
                   .filename()
                   .string()
                   .find("wine") != std::string::npos;
}

// A process's figure in kB from one of its files under /proc, in MiB.
double procMiB(pid_t pid, const char* file, const std::string& field) {
    std::ifstream figures("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(figures, line);) {
        if (line.starts_with(field)) {
            return std::atof(line.c_str() + field.size()) / 1024.0;
        }
    }
    return 0;
}

double residentMiB(pid_t pid) {
    return procMiB(pid, "status", "VmRSS:");
}

// Resident memory that counts a page shared by n processes as 1/n: Wine's processes map the
// same libraries, which their resident figures each count in full.
double proportionalMiB(pid_t pid) {
    return procMiB(pid, "smaps_rollup", "Pss:");
}

// The sum of `figure` over every process whose environment names this prefix: the program,
// wineserver, services, explorer and the others that Wine starts for it; not the bench's own
// holder of the desktop.
double sumOverPrefix(const std::string& prefix, pid_t holder, double (*figure)(pid_t)) {
    const std::string wanted = "WINEPREFIX=" + prefix;
    double total = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (!std::all_of(name.begin(), name.end(), ::isdigit) || std::stoi(name) == holder) {
            continue;
        }
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        for (std::string variable; std::getline(environ, variable, '\0');) {
            if (variable == wanted) {
                total += figure(std::stoi(name));
                break;
            }
        }
    }
    return total;
}

// When the unit put the last byte of its first reply on the terminal: the start-up probe's.
std::optional<std::int64_t> probeAnsweredNs(sim::PtyUnit& unit, int timeoutMs) {
    std::vector<sim::PtyUnit::Timing> timings;
    std::optional<std::int64_t> answered;
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        for (const auto& timing : unit.takeTimings()) {
            timings.push_back(timing);
        }
        const auto delivered = std::find_if(timings.begin(), timings.end(), [](const auto& t) {
            return t.kind == sim::PtyUnit::Timing::Kind::Delivered;
        });
        if (delivered != timings.end()) {
            answered = delivered->ns;
            for (auto t = delivered;
                 t != timings.end() && t->kind != sim::PtyUnit::Timing::Kind::Took; ++t) {
                if (t->kind == sim::PtyUnit::Timing::Kind::Delivered) {
                    answered = t->ns;
                }
            }
            // The reply's bytes come a character time apart: wait until the last is out.
            if (nowNs() - *answered > 100'000'000) {
                return answered;
            }
        }
        pause(5);
    }
    return answered;
}

// One frame to the unit, as the log shows it: from the write of its first byte to the access
// before the next frame's first byte, its reply and pauses included.
struct Frame {
    int command;
    std::size_t first;
    std::size_t end;
};

// Every frame of these runs is three bytes; the divisor's low byte, written to the same register
// while the line control register's top bit is set, is none of them.
std::vector<Frame> framesOf(const std::vector<LoggedEvent>& log) {
    std::vector<Frame> frames;
    bool divisorLatch = false;
    int byteInFrame = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::string& event = log[i].event;
        if (event.starts_with("w2FB:")) {
            divisorLatch = (std::stoi(event.substr(5), nullptr, 16) & 0x80) != 0;
        }
        if (!event.starts_with("w2F8:") || divisorLatch) {
            continue;
        }
        if (byteInFrame == 0) {
            if (!frames.empty()) {
                frames.back().end = i;
            }
            frames.push_back({std::stoi(event.substr(5), nullptr, 16), i, log.size()});
        }
        byteInFrame = (byteInFrame + 1) % 3;
    }
    return frames;
}

// From the first read frame to the 128th read's last line status read, which ends its exchange:
// the next access is the flush that starts the next frame, whenever that comes.
std::optional<double> eepromReadMs(const std::vector<LoggedEvent>& log,
                                   const std::vector<Frame>& frames) {
    std::vector<Frame> reads;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(reads),
                 [](const Frame& f) { return f.command == 0x52; });
    if (reads.size() != 128) {
        return std::nullopt;
    }
    std::size_t last = reads.back().first;
    for (std::size_t i = last; i < reads.back().end; ++i) {
        if (log[i].event.starts_with("r2FD:")) {
            last = i;
        }
    }
    return (log[last].seconds - log[reads.front().first].seconds) * 1000.0;
}

// The worst distance of a tick from its period, a tick being the first frame after a quiet
// spell, from the keypad lock that starts the playback to the unlock that stops it. A tick whose
// row leaves both sliders where they were sends nothing, so a gap may span periods.
std::optional<double> worstPeriodErrorMs(const std::vector<LoggedEvent>& log,
                                         const std::vector<Frame>& frames) {
    const auto lock = std::find_if(frames.begin(), frames.end(),
                                   [](const Frame& f) { return f.command == 0x41; });
    std::vector<double> ticks;
    for (auto f = lock; f != frames.end() && f->command != 0x61; ++f) {
        const double at = log[f->first].seconds;
        if (f != lock && (at - log[std::prev(f)->first].seconds) * 1000.0 > PlaybackPeriodMs / 2) {
            ticks.push_back(at);
        }
    }
    if (ticks.size() < 3) {
        return std::nullopt;
    }
    double worst = 0;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        const double gapMs = (ticks[i] - ticks[i - 1]) * 1000.0;
        const double periods = std::max(1.0, std::round(gapMs / PlaybackPeriodMs));
        worst = std::max(worst, std::abs(gapMs - periods * PlaybackPeriodMs));
    }
    return worst;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// The median run in one row; beside a nominal figure the table gives the spread as ratios,
// without one the fastest and the slowest run get rows of their own.
void addSpread(Table& table, const std::string& operation, const std::string& backend,
               double nominal, std::vector<double> values, const std::string& unit) {
    if (values.empty()) {
        return;
    }
    const int runs = static_cast<int>(values.size());
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    table.add({operation, backend, runs, nominal, median(values), unit, *least, *most});
    if (nominal == 0) {
        table.add({operation + ", min", backend, runs, 0, *least, unit});
        table.add({operation + ", max", backend, runs, 0, *most, unit});
    }
}

// Start-up and memory of a window program that does nothing else, in the same prefix and on the
// same unit: Wine's share of zentrova.exe's figures.
struct BareWindowFigures {
    std::vector<double> startUpMs;
    std::vector<double> prefixMiB;
    std::vector<double> prefixProportionalMiB;
};

// One run, just before one of zentrova.exe's, so that both meet the machine in the same state.
void timeBareWindow(BareWindowFigures& figures, const Environment& wine, sim::PtyUnit& unit,
                    const std::string& prefix, pid_t holder) {
    unit.recordTimings(true);
    unit.takeTimings();
    const std::int64_t spawnedNs = nowNs();
    const pid_t window = spawn({ZENTROVA_WINE, ZENTROVA_BARE_WINDOW_EXE}, wine);
    const std::optional<std::int64_t> probed = probeAnsweredNs(unit, 30000);
    unit.recordTimings(false);
    if (probed) {
        figures.startUpMs.push_back(double(*probed - spawnedNs) / 1e6);
        pause(500);
        figures.prefixMiB.push_back(sumOverPrefix(prefix, holder, residentMiB));
        figures.prefixProportionalMiB.push_back(sumOverPrefix(prefix, holder, proportionalMiB));
    } else {
        std::printf("bare window under Wine: no start-up probe\n");
    }
    if (!waitFor(window, 10000)) {
        std::printf("bare window under Wine: it did not end\n");
    }
}

}  // namespace

int timeWindowUnderWine(Table& table, const std::string& backend) {
    const std::string exe = ZENTROVA_WINDOW_EXE;
    const std::string driver = ZENTROVA_WINDOW_DRIVER;
    if (exe.empty() || !std::filesystem::exists(exe) || !std::filesystem::exists(driver) ||
        !std::filesystem::exists(ZENTROVA_BARE_WINDOW_EXE)) {
        std::printf("window under Wine: skipped (%s)\n",
                    exe.empty() ? ZENTROVA_WINDOW_BENCH_SKIP
                                : "zentrova.exe, its driver or the bare window is not built");
        return 0;
    }
    const std::string prefix = ZENTROVA_WINDOW_BENCH_PREFIX;
    Display display;
    if (display.name().empty()) {
        std::printf("window under Wine: skipped (no Xvfb display)\n");
        return 0;
    }
    const Environment wine{{"WINEPREFIX", prefix},
                           {"WINEDEBUG", "-all"},
                           {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                           {"DISPLAY", display.name()}};
    if (std::system(("bash " + quoted(ZENTROVA_WINE_SETUP) + " " + quoted(prefix) + " " +
                     quoted(ZENTROVA_WINDOW_BENCH_COM2) + " >/dev/null 2>&1")
                        .c_str()) != 0 ||
        !runToEnd({ZENTROVA_WINESERVER, "-p"}, wine, 60000)) {
        std::printf("window under Wine: the prefix could not be made\n");
        return 1;
    }
    // Wine's first start in the prefix, with its services and the desktop, is not the program's.
    runToEnd({ZENTROVA_WINE, driver, "gone"}, wine, 60000);

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zentrova-wine-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string log = (folder / "exchanges.log").string();
    // As the installer and the zip carry it: the build's copy holds 11 MB of debugging sections.
    const std::string shipped = (folder / "zentrova.exe").string();
    if (!runToEnd({ZENTROVA_MINGW_STRIP, "-o", shipped, exe}, {}, 60000)) {
        std::printf("window under Wine: %s could not be stripped\n", exe.c_str());
        std::filesystem::remove_all(folder);
        runToEnd({ZENTROVA_WINESERVER, "-k"}, wine, 30000);
        return 1;
    }

    // The desktop's start is not the program's either: without a holder Wine closes it a second
    // after each run, and whether the next run finds it or waits for a new one is a race.
    const pid_t desktop = spawn({ZENTROVA_WINE, ZENTROVA_BARE_WINDOW_EXE, "--desktop"}, wine);
    pause(2000);

    sim::PtyUnit unit({}, ZENTROVA_WINDOW_BENCH_COM2);
    std::thread serving([&] { unit.run(); });

    std::vector<double> startUpMs;
    std::vector<double> programMiB;
    std::vector<double> prefixMiB;
    std::vector<double> prefixProportionalMiB;
    std::vector<double> readMs;
    std::vector<double> periodErrorMs;
    int failures = 0;
    BareWindowFigures bare;
    for (int attempt = 0; attempt < SpreadRuns; ++attempt) {
        timeBareWindow(bare, wine, unit, prefix, desktop);
        std::filesystem::remove(log);
        unit.recordTimings(true);
        unit.takeTimings();
        Environment traced = wine;
        traced["ZENTROVA_TRACE"] = "Z:" + log;
        const std::int64_t spawnedNs = nowNs();
        const pid_t window = spawn({ZENTROVA_WINE, shipped}, traced);
        const std::optional<std::int64_t> probed = probeAnsweredNs(unit, 30000);
        unit.recordTimings(false);
        if (!probed) {
            std::printf("window under Wine: no start-up probe\n");
            ++failures;
            waitFor(window, 0);
            continue;
        }
        startUpMs.push_back(double(*probed - spawnedNs) / 1e6);
        // The pid of `wine` is the program's own: the loaders exec one another in it.
        pause(500);
        if (runsTheProgram(window)) {
            programMiB.push_back(residentMiB(window));
            prefixMiB.push_back(sumOverPrefix(prefix, desktop, residentMiB));
            prefixProportionalMiB.push_back(sumOverPrefix(prefix, desktop, proportionalMiB));
        } else {
            std::printf("window under Wine: pid %d does not run zentrova.exe\n", int(window));
        }

        const bool read =
            runToEnd({ZENTROVA_WINE, driver, "wait", "until:" + Indicator + "," + Green,
                      "click:" + ReadEeprom, "answer:Confirm,6", "until:" + GaugeBar + "," + Green,
                      "until-not:" + GaugeBar + "," + Green},
                     wine, 60000);
        const bool played = read && runToEnd({ZENTROVA_WINE, driver, "press:Enable"}, wine, 30000);
        if (played) {
            pause(int(PlaybackPeriodMs * (PlaybackTicks + 0.6)));
            runToEnd({ZENTROVA_WINE, driver, "press:Enable"}, wine, 30000);
        }
        runToEnd({ZENTROVA_WINE, driver, "close", "answer:Confirm,7", "gone"}, wine, 60000);
        waitFor(window, 10000);

        const std::vector<LoggedEvent> entries = ReadExchangeLog(log);
        const std::vector<Frame> frames = framesOf(entries);
        const std::optional<double> readTook = eepromReadMs(entries, frames);
        const std::optional<double> worstTick = worstPeriodErrorMs(entries, frames);
        if (!read || !played || !readTook || !worstTick) {
            // Its exchanges stay, for whoever looks into it.
            const std::string kept =
                (folder / ("failed-run-" + std::to_string(attempt + 1) + ".log")).string();
            std::error_code ignored;
            std::filesystem::rename(log, kept, ignored);
            std::printf(
                "window under Wine: run %d failed (driven: read %d, playback %d; logged: "
                "read %d, ticks %d): %s\n",
                attempt + 1, read, played, readTook.has_value(), worstTick.has_value(),
                kept.c_str());
            ++failures;
        }
        if (readTook) {
            readMs.push_back(*readTook);
        }
        if (worstTick) {
            periodErrorMs.push_back(*worstTick);
        }
    }
    addSpread(table, "start-up to probed window", backend, 0, startUpMs, "ms");
    addSpread(table, "resident memory, the program", backend, 0, programMiB, "MiB");
    addSpread(table, "resident memory, with Wine's", backend, 0, prefixMiB, "MiB");
    addSpread(table, "PSS, with Wine's", backend, 0, prefixProportionalMiB, "MiB");
    addSpread(table, "EEPROM read from its button", backend, EepromReadNominalMs, readMs, "ms");
    addSpread(table, "playback period error", backend, 0, periodErrorMs, "ms");
    addSpread(table, "bare window, start-up", backend, 0, bare.startUpMs, "ms");
    addSpread(table, "bare window, resident, Wine's", backend, 0, bare.prefixMiB, "MiB");
    addSpread(table, "bare window, PSS, Wine's", backend, 0, bare.prefixProportionalMiB, "MiB");

    unit.stop();
    serving.join();
    kill(desktop, SIGKILL);
    waitpid(desktop, nullptr, 0);
    runToEnd({ZENTROVA_WINESERVER, "-k"}, wine, 30000);
    if (failures == 0) {
        std::filesystem::remove_all(folder);
    } else {
        std::filesystem::remove(shipped);
        std::filesystem::remove(log);
    }
    return failures;
}

}  // namespace bench
