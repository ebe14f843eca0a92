// Runs a program with arguments and standard input, and collects its output and exit status.
#pragma once

#include <string>
#include <vector>

namespace tenvara::test {

struct ProgramRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                      const std::string& input = {});

}  // namespace tenvara::test
