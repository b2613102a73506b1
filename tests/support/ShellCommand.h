#pragma once

// Runs a command line through the shell for the tests that start the apps as a player would:
// what it printed on standard output and its exit status. Every argument is quoted by the test
// itself (ShellQuote), and a command the shell cannot start reads as status -1.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vd {

struct ShellResult {
    int status = -1;     // the exit status, or -1 when the command did not exit normally
    std::string output;  // standard output (and whatever the command line redirected there)
};

inline ShellResult RunShell(const std::string& command) {
    ShellResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

inline std::string ShellQuote(const std::string& text) { return "'" + text + "'"; }

}  // namespace vd
