/*
 * Runs an executable as a child process and captures how it behaved. Three temporary files carry
 * its standard input, standard output and standard error, and posix_spawn file actions attach them
 * to descriptors 0, 1 and 2 before the program starts. The call waits for the child to end, then
 * reads both output files into a ProgramRun. The files are unlinked when RunProgram leaves scope.
 */
#include "tests/cli/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tenvara::test {

namespace {

// A file in a fresh temporary folder, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& content) {
        // mkstemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array;
        // path_ keeps the result.
        char pattern[] = "/tmp/tenvara-cli-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        path_ = pattern;
        if (!content.empty() &&
            write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
            close(fd);
            throw std::runtime_error("write failed");
        }
        close(fd);
    }
    ~TempFile() { unlink(path_.c_str()); }
    const std::string& path() const { return path_; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};

}  // namespace

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                      const std::string& input) {
    // The output files are created empty here so that the child's opens, which lack O_CREAT, find
    // them.
    TempFile in(input), out(""), err("");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.path().c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);
    std::vector<char*> argv;
    // argv[0] is the path itself; the pointers borrow from strings that outlive the spawn, and the
    // list ends with nullptr as exec requires.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number rather than setting errno; the child inherits this
    // process's environment.
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + path);
    int status = 0;
    // Reading only after waitpid means the child has finished writing both files.
    waitpid(pid, &status, 0);
    ProgramRun run;
    // A child killed by a signal has no exit code, so it is reported as -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = out.Read();
    run.err = err.Read();
    return run;
}

}  // namespace tenvara::test
