// Starts a command line through the shell and gathers what it prints: the scenario tests that
// run the game's own program use it.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ProcessResult {
    int status = -1;  // the exit status; -1 when the process did not exit by itself
    std::string out;  // standard output and standard error together
};

inline ProcessResult runCommand(const std::string& command) {
    ProcessResult r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The game's program with these arguments.
inline ProcessResult runGame(const std::string& args) {
    return runCommand(std::string(VORRELLE_BINARY) + " " + args);
}
