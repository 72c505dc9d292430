// zentrova-cli: backs up, restores and verifies a unit's pattern table and drives the unit from
// a shell, with the window's exchanges.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/Interrupted.h"
#include "cli/Options.h"
#include "cli/Usage.h"
#include "platform/os/ProgramArguments.h"
#include "platform/os/TerminationSignals.h"

namespace {

struct CommandEntry {
    const char* name;
    std::size_t arguments;
    bool needsLine;
    int (*run)(const cli::CommandContext&);
};

constexpr CommandEntry Commands[] = {
    {"probe", 0, true, cli::ProbeCommand}, {"read", 1, true, cli::ReadCommand},
    {"write", 1, true, cli::WriteCommand}, {"verify", 1, true, cli::VerifyCommand},
    {"speed", 2, true, cli::SpeedCommand}, {"stop", 0, true, cli::StopCommand},
    {"lock", 0, true, cli::LockCommand},   {"unlock", 0, true, cli::UnlockCommand},
    {"show", 1, false, cli::ShowCommand},
};

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "zentrova-cli: %s\n", message.c_str());
    return code;
}

int run(const cli::Options& options) {
    for (const CommandEntry& command : Commands) {
        if (options.command != command.name) {
            continue;
        }
        if (options.arguments.size() != command.arguments) {
            throw cli::Failure(cli::ExitUsage, options.command + " takes " +
                                                   std::to_string(command.arguments) + " argument" +
                                                   (command.arguments == 1 ? "" : "s"));
        }
        if (command.needsLine && options.link.kind == cli::LinkChoice::Kind::None) {
            throw cli::Failure(cli::ExitUsage,
                               "give the line: --device PATH, --port COM1|COM2 or --demo");
        }
        std::unique_ptr<cli::Connection> connection;
        const auto line = [&]() -> cli::Connection& {
            if (!connection) {
                connection = std::make_unique<cli::Connection>(options);
            }
            return *connection;
        };
        const bool terminal = isatty(STDERR_FILENO) == 1;
        return command.run({line, options.arguments, terminal && !options.quiet});
    }
    throw cli::Failure(cli::ExitUsage, "unknown command '" + options.command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<cli::Options> options =
        cli::ParseOptions(platform::ProgramArguments(argc, argv), error);
    if (!options) {
        return fail(error + " (see --help)", cli::ExitUsage);
    }
    if (options->help) {
        std::fputs(cli::HelpText().c_str(), stdout);
        return cli::ExitOk;
    }
    if (options->version) {
        std::printf("zentrova-cli %s\n", ZENTROVA_VERSION);
        return cli::ExitOk;
    }
    // Caught from here on: a signal ends the run between two exchanges, after the line is put
    // back and the device released, and then the program by that signal.
    const platform::TerminationSignals termination;
    int status = cli::ExitOk;
    try {
        status = run(*options);
    } catch (const cli::Failure& failure) {
        status = fail(failure.what(), failure.exitCode());
    } catch (const cli::Interrupted& interrupted) {
        fail(interrupted.what(), 0);
    }
    // Also when the signal came during the last frame and the command could still finish.
    if (const int signal = platform::TerminationSignals::caught(); signal != 0) {
        std::fflush(stdout);
        platform::TerminationSignals::endBy(signal);
    }
    return status;
}
