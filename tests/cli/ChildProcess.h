/*
 * Starts other programs on behalf of the tests and collects what they leave behind. Spawn launches
 * each of them, with an environment from ChildEnvironment, and returns a process id that its
 * caller must wait for. RunProgram does that waiting itself and reads the output through pipes,
 * while UnitProcess and RunningProgram keep the id, send the output to files and end the child in
 * their destructors. A failed start shows as an id of -1, checked before any wait or signal.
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
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

// The environment of this process with `extra` set and the exchange log unset unless given.
inline std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Names in `extra` are dropped here and added below, so none appears twice: with
        // DISPLAY=:0 inherited and :5 in `extra`, the child sees only :5.
        if (name != "ZENTROVA_TRACE" && !extra.contains(name)) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : extra) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, int out, int err) {
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into the strings of argvText, which must not grow or change until
    // posix_spawn has returned.
    std::vector<char*> argv;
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
    // The duplicates do not inherit close-on-exec, so the child keeps its stdout and stderr while
    // descriptors opened with O_CLOEXEC close.
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn returns an error number, not -1, and does not search PATH: `program` must be a
    // path.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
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
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        return outcome;
    }
    // Both write ends must be closed here after the start, or the reads below would never meet the
    // end of file. With a terminal given, the stderr pipe then has no writer left and ends at
    // once, so `err` stays empty.
    const pid_t pid = Spawn(program, args, env, outPipe[1], terminal >= 0 ? terminal : errPipe[1]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* into[2] = {&outcome.out, &outcome.err};
    int open = 2;
    // Both pipes are drained together, as a child blocked on a full one would never finish the
    // other. The 60 seconds bound a silence, not the whole run.
    while (pid > 0 && open > 0 && poll(fds, 2, 60'000) > 0) {
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not only POLLIN: a closed pipe may report just POLLHUP, and the
            // read then returns 0.
            if (fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // poll skips a negative descriptor, so this slot stays quiet while the other is
                // read on.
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

// zentrova-unit with its options, serving a pseudo-terminal at `link` until destroyed; its
// frame log goes to `logPath`.
class UnitProcess {
public:
    UnitProcess(const std::string& program, const std::string& link, const std::string& logPath,
                std::vector<std::string> options = {})
        : link_(link), logPath_(logPath) {
        options.insert(options.begin(), {"--link", link});
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_ = Spawn(program, options, {}, log, log);
        ::close(log);
        // Waits up to 400 times 5 ms, 2 seconds, and reports nothing itself: the caller asks
        // ready(). A link that already resolves ends the wait at once, so an old one must be
        // removed first.
        for (int i = 0; i < 400 && pid_ > 0 && !std::filesystem::exists(link); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~UnitProcess() {
        // After a failed start this is -1, and kill would take that as every process it may
        // signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    UnitProcess(const UnitProcess&) = delete;
    UnitProcess& operator=(const UnitProcess&) = delete;

    bool ready() const { return pid_ > 0 && std::filesystem::exists(link_); }
    const std::string& device() const { return link_; }

private:
    pid_t pid_ = -1;
    std::string link_;
    std::string logPath_;
};

// A program on its own, its stdout and stderr in files of `dir`, for a test to signal while it
// runs or to run beside others.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& args,
                   const TempDir& dir)
        : dir_(dir) {
        const int out = ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_ = Spawn(program, args, {}, out, err);
        ::close(out);
        ::close(err);
    }
    ~RunningProgram() {
        // Once awaitEnd has collected the status, the id may belong to another process and must
        // not be signalled.
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    // Its wait status once it has ended; nullopt while it still runs after a generous bound.
    std::optional<int> awaitEnd() {
        using namespace std::chrono_literals;
        // 3000 times 10 ms, about 30 seconds. The status can be collected only once, so it is kept
        // for later calls.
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
    std::string out() const { return text("out"); }
    std::string err() const { return text("err"); }

private:
    std::string text(const std::string& name) const {
        std::ifstream in(dir_.file(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Only a reference: the folder must outlive this object, which reads its files on each call of
    // out() and err().
    const TempDir& dir_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};
