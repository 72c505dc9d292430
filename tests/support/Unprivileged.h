#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

// The user that tests run as where they must not be root: root ignores TIOCEXCL and file
// permissions, so a claim test run as root cannot fail where users' claims fail.
inline constexpr uid_t UnprivilegedUser = 65534;  // nobody
inline constexpr gid_t UnprivilegedGroup = 65534;

// Gives up root for good and becomes the unprivileged user; false when the machine does not let
// the process. A process that is no root stays as it is.
inline bool becomeUnprivileged() {
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(UnprivilegedGroup) == 0 &&
                              setuid(UnprivilegedUser) == 0);
}

// Runs `body` in a child process, as an ordinary user (nobody when the tests run as root) when
// `unprivileged`, else as the test's own user, and returns what it returned; nullopt when the
// machine does not let the child give up root. A child that ends any other way gives a text
// saying so.
inline std::optional<std::string> runInChild(const std::function<std::string()>& body,
                                             bool unprivileged) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (unprivileged && !becomeUnprivileged()) {
            _exit(3);
        }
        const std::string result = body();
        const ssize_t written = ::write(pipe[1], result.data(), result.size());
        _exit(written == ssize_t(result.size()) ? 0 : 4);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, std::size_t(n));
    }
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child ended abnormally (status " + std::to_string(status) + ")";
    }
    return result;
}

inline std::optional<std::string> runUnprivileged(const std::function<std::string()>& body) {
    return runInChild(body, true);
}

// Hands a file made by the test to the unprivileged user.
inline void giveToUnprivileged(const std::string& path) {
    if (geteuid() == 0) {
        [[maybe_unused]] const int ignored =
            chown(path.c_str(), UnprivilegedUser, UnprivilegedGroup);
    }
}
