#include "platform/shell/StartProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace

int StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& workDir) {
    const std::string path = ResolveProgram(program);
    if (path.empty())
        return ENOENT;
    // Everything the children need is made before fork: after it only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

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
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); // the program inherits none of our files
            if (!workDir.empty() && ::chdir(workDir.c_str()) != 0)
                ReportAndExit(fds[1], errno);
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
