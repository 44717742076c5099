#include "platform/shell/StartProcess.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ovra {
namespace {

std::mutex g_openerMutex;
std::string g_opener = "xdg-open";

std::string Opener() {
    std::lock_guard lock(g_openerMutex);
    return g_opener;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A program name without "/" is looked up on PATH, as a shell would; empty when it is nowhere.
std::string ResolveProgram(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

// A scheme of two or more letters ("http:", "mailto:") marks an address rather than a file name.
bool IsAddress(const std::string& target) {
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return std::isalpha(static_cast<unsigned char>(target[0])) != 0;
}

void ReportAndExit(int fd, int error) {
    ssize_t ignored = ::write(fd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

// A pipe's read end that the started program inherits, with the environment that names it.
struct HandedPipe {
    int readFd = -1;
    std::vector<std::string> environment; // "NAME=value" lines
};

int Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
          const HandedPipe* handed) {
    const std::string path = ResolveProgram(program);
    if (path.empty())
        return ENOENT;
    // Everything the children need is made before fork: after it only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (handed) {
        for (const std::string& entry : handed->environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
    }

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    // Fork twice so the program is adopted by init and never left as our zombie; the pipe reports a failed
    // chdir or exec, and reads end-of-file once exec succeeded (close-on-exec).
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);             // the program inherits none of our files...
            if (handed && ::fcntl(handed->readFd, F_SETFD, 0) != 0) // ...but the pipe handed to it
                ReportAndExit(fds[1], errno);
            if (!workDir.empty() && ::chdir(workDir.c_str()) != 0)
                ReportAndExit(fds[1], errno);
            if (handed)
                ::execve(argv[0], argv.data(), envp.data());
            else
                ::execv(argv[0], argv.data());
            ReportAndExit(fds[1], errno);
        }
        if (grandchild < 0)
            ReportAndExit(fds[1], errno);
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return forkError;
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// This process's environment with `name` set to `value`.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view line = *entry;
        if (!line.starts_with(name + "="))
            environment.emplace_back(line);
    }
    environment.push_back(name + "=" + value);
    return environment;
}

} // namespace

int StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& workDir) {
    return Spawn(program, args, workDir, nullptr);
}

int StartProgramWithSecret(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                           const std::string& fdVariable, std::string_view secret) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return errno;
    // The whole secret goes into the pipe's buffer before the start, so the write end is closed before any
    // fork and the program reads the secret and then end of file.
    const ssize_t written = secret.empty() ? 0 : ::write(fds[1], secret.data(), secret.size());
    const int writeError = written < 0 ? errno : EMSGSIZE;
    ::close(fds[1]);
    if (written != static_cast<ssize_t>(secret.size())) {
        ::close(fds[0]);
        return writeError;
    }
    const int flags = ::fcntl(fds[0], F_GETFL);
    ::fcntl(fds[0], F_SETFL, flags & ~O_NONBLOCK);
    HandedPipe handed{fds[0], EnvironmentWith(fdVariable, std::to_string(fds[0]))};
    const int error = Spawn(program, args, workDir, &handed);
    ::close(fds[0]);
    return error;
}

std::optional<std::string> ReceiveSecret(const std::string& fdVariable) {
    const char* text = std::getenv(fdVariable.c_str());
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    ::unsetenv(fdVariable.c_str());
    struct stat st {};
    if (*end != '\0' || fd <= 2 || fd > INT32_MAX || ::fstat(static_cast<int>(fd), &st) != 0 || !S_ISFIFO(st.st_mode))
        return std::nullopt;
    std::string secret;
    secret.reserve(4096); // secrets are short: no reallocation leaves a copy behind
    char buf[512];
    ssize_t n;
    while ((n = ::read(static_cast<int>(fd), buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        secret.append(buf, static_cast<size_t>(n));
    }
    ::explicit_bzero(buf, sizeof buf);
    ::close(static_cast<int>(fd));
    return secret;
}

int StartDocument(const std::string& target, const std::vector<std::string>& args, const std::string& workDir) {
    if (target.empty())
        return ENOENT;
    if (IsAddress(target))
        return StartProgram(Opener(), {target}, workDir);
    const std::string path = target[0] != '/' && !workDir.empty() ? workDir + target : target;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    if (IsExecutableFile(path))
        return StartProgram(path, args, workDir);
    return StartProgram(Opener(), {path}, workDir);
}

void SetDocumentOpener(std::string program) {
    std::lock_guard lock(g_openerMutex);
    g_opener = std::move(program);
}

std::string SystemErrorText(int error) {
    char buf[256];
    return ::strerror_r(error, buf, sizeof buf);
}

} // namespace ovra
