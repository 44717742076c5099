#pragma once
// Runs one of the built programs (its path below the build folder) with arguments and gives its exit code
// and what it wrote to standard output and standard error.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace ovra::test {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// With `hangGuardSeconds`, a run that has not ended by then is killed (exit code 137): a guard against a hang,
// far above what the run needs, never a measure of its speed.
inline ProgramRun RunProgram(const std::string& relativePath, const std::vector<std::string>& args,
                             const std::string& errFile, int hangGuardSeconds = 0) {
    const char* build = std::getenv("OVRA_BUILD_DIR");
    std::string command = hangGuardSeconds > 0 ? "timeout -s KILL " + std::to_string(hangGuardSeconds) + " " : "";
    command += ShellQuoted(std::string(build ? build : ".") + "/" + relativePath);
    for (const auto& arg : args)
        command += " " + ShellQuoted(arg);
    command += " 2>" + ShellQuoted(errFile);
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = std::fopen(errFile.c_str(), "rb")) {
        for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), err)) > 0;)
            run.err.append(buffer.data(), n);
        std::fclose(err);
    }
    return run;
}

} // namespace ovra::test
