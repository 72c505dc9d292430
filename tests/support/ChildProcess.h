/*
 * Starts other programs from a test and gathers what they print and how they end. Every start goes
 * through Spawn, which builds the arguments and environment and redirects the standard streams.
 * RunProgram blocks and reads pipes until the child is done, while UnitProcess and RunningProgram
 * leave it running, send its output to files and hand its pid to a ChildProcess, which signals and
 * reaps it on destruction. A pid of -1 stands for a failed start throughout, and the later steps
 * skip it.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

// The environment of this process with `extra` set and the exchange log unset unless given.
inline std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Names in `extra` are left out here because they are appended below; otherwise the child
        // would find two entries for one name.
        if (name != "ZENTROVA_TRACE" && !extra.contains(name)) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : extra) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// Returns -1 when the start fails. `program` is a path, with no search through PATH, and the
// caller keeps ownership of `out` and `err` and closes them.
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, int out, int err) {
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of argvText, so that vector must be complete before this
    // loop and stay unchanged until the spawn.
    for (std::string& arg : argvText) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envText = ChildEnvironment(env);
    std::vector<char*> envp;
    for (std::string& entry : envText) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicates do not inherit close-on-exec, so descriptors opened with O_CLOEXEC reach the
    // child only as its stdout and stderr.
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        // After a failed spawn the content of `pid` is unspecified, hence the reset.
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct Outcome {
    int exitCode = -1;  // -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// Runs a program to its end with its stdout and stderr collected; with `terminal` >= 0, stderr
// goes to that descriptor (a pseudo-terminal) instead.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& env = {}, int terminal = -1) {
    int outPipe[2];
    int errPipe[2];
    Outcome outcome;
    // Close-on-exec keeps the write ends out of children started at the same time, which would
    // otherwise hold the pipes open and delay the end of file.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        return outcome;
    }
    // The parent's write ends are closed right after this, or the reads below would never see the
    // end. With a terminal nobody then holds the stderr pipe, so it ends at once and `err` stays
    // empty.
    const pid_t pid = Spawn(program, args, env, outPipe[1], terminal >= 0 ? terminal : errPipe[1]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* into[2] = {&outcome.out, &outcome.err};
    int open = 2;
    // The 60 seconds bound each silence, not the whole run: any output starts the wait anew.
    while (pid > 0 && open > 0 && poll(fds, 2, 60'000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // poll() skips a negative descriptor and clears its revents, so a finished pipe is
                // not read or counted again.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    }
    return outcome;
}

// A child process of ours: ended with `endSignal` and reaped when this goes while it still runs.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid, int endSignal = SIGKILL) : pid_(pid), endSignal_(endSignal) {}
    ~ChildProcess() {
        // Once the status is known the child has been reaped, and the system may have given its
        // pid to another process, which the signal would hit.
        if (pid_ > 0 && !status_) {
            kill(pid_, endSignal_);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would signal and reap the same pid a second time.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Its wait status once it has ended; nullopt while it still runs after a generous bound.
    std::optional<int> awaitEnd() {
        using namespace std::chrono_literals;
        // Up to 3000 waits of 10 ms, about 30 seconds. A stored status ends the loop at once, so
        // repeated calls return the same raw value, to be taken apart with WIFEXITED and the like.
        for (int i = 0; i < 3000 && pid_ > 0 && !status_; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
            } else {
                std::this_thread::sleep_for(10ms);
            }
        }
        return status_;
    }

private:
    const pid_t pid_;
    const int endSignal_;
    std::optional<int> status_;
};

// zentrova-unit with its options, serving a pseudo-terminal at `link` until destroyed; its
// frame log goes to `logPath`.
class UnitProcess {
public:
    UnitProcess(const std::string& program, const std::string& link, const std::string& logPath,
                std::vector<std::string> options = {})
        : link_(link), process_(start(program, link, logPath, std::move(options)), SIGTERM) {
        // Waits up to 400 times 5 ms, two seconds, for the link to appear. Running out of time is
        // no error here, so a test asks ready(). A link left at this path beforehand would end the
        // wait too early.
        for (int i = 0; i < 400 && process_.pid() > 0 && !std::filesystem::exists(link); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    bool ready() const { return process_.pid() > 0 && std::filesystem::exists(link_); }
    const std::string& device() const { return link_; }

private:
    static pid_t start(const std::string& program, const std::string& link,
                       const std::string& logPath, std::vector<std::string> options) {
        options.insert(options.begin(), {"--link", link});
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // One descriptor serves both streams, so they share a file offset and do not overwrite
        // each other.
        const pid_t pid = Spawn(program, options, {}, log, log);
        ::close(log);
        return pid;
    }

    std::string link_;
    ChildProcess process_;
};

// A program on its own, its stdout and stderr in files of `dir`, for a test to signal while it
// runs or to run beside others.
class RunningProgram {
public:
    // Keeps a reference to `dir`, which must outlive this object. The file names are fixed and
    // truncated on opening, so programs running side by side need a directory each.
    RunningProgram(const std::string& program, const std::vector<std::string>& args,
                   const TempDir& dir)
        : dir_(dir), process_(start(program, args, dir)) {}

    pid_t pid() const { return process_.pid(); }
    std::optional<int> awaitEnd() { return process_.awaitEnd(); }
    std::string out() const { return text("out"); }
    std::string err() const { return text("err"); }

private:
    static pid_t start(const std::string& program, const std::vector<std::string>& args,
                       const TempDir& dir) {
        const int out = ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const pid_t pid = Spawn(program, args, {}, out, err);
        ::close(out);
        ::close(err);
        return pid;
    }
    // Reads the file afresh on each call; while the program runs, this is only what it has written
    // so far.
    std::string text(const std::string& name) const {
        std::ifstream in(dir_.file(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const TempDir& dir_;
    ChildProcess process_;
};
