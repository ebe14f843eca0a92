// Runs a check as an ordinary user. Root writes through every permission, so a check that
// needs a folder the user cannot write runs, under root, in a child process that has become
// the "nobody" account; under any other account it runs in place.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <string>

namespace tenvara::test {

// The account the check runs under.
inline uid_t ordinaryUserId() {
    if (::geteuid() != 0) return ::geteuid();
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

inline gid_t ordinaryGroupId() {
    if (::geteuid() != 0) return ::getegid();
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

// Makes a file or folder the ordinary user's own (nothing to do when that is the caller).
inline bool giveToOrdinaryUser(const QString& path) {
    if (::geteuid() != 0) return true;
    return ::chown(QFile::encodeName(path).constData(), ordinaryUserId(), ordinaryGroupId()) == 0;
}

// The check returns an empty text when it passes, or what went wrong.
inline std::string runAsOrdinaryUser(const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();

    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(channel[0]);
        std::string outcome;
        if (::setgroups(0, nullptr) != 0 || ::setgid(ordinaryGroupId()) != 0 ||
            ::setuid(ordinaryUserId()) != 0)
            outcome = "could not become the ordinary user";
        else
            outcome = check();
        if (!outcome.empty() && ::write(channel[1], outcome.data(), outcome.size()) < 0) ::_exit(2);
        ::_exit(outcome.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (outcome.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        outcome = "the check's process failed with status " + std::to_string(status);
    return outcome;
}

}  // namespace tenvara::test
