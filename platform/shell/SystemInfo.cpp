/*
 * Gathers what the system reports: the kernel release from uname and the distribution name from
 * /etc/os-release fill an OsVersionInfo, sysconf gives physical memory, and the dynamic loader and
 * /proc/self/exe name the file of a module or of the program. Each query answers zero or empty
 * when the system gives nothing, instead of failing.
 */
#include "platform/shell/SystemInfo.h"

#include "platform/fs/Files.h"
#include "platform/text/AnsiText.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace ovra {
namespace {

// The PRETTY_NAME of os-release, without its quotes.
std::string DistributionName() {
    std::string text;
    // Any exception from reading the file leaves the name empty, so ReadOsVersion still answers
    // with the kernel numbers.
    try {
        text = ReadFileBytes("/etc/os-release");
    } catch (const std::exception&) {
        return {};
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind from position 0 is a prefix test: the key counts only at the start of a line.
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            continue;
        // 12 is the length of "PRETTY_NAME=". For PRETTY_NAME="Example OS", the quotes match at
        // both ends and are dropped, giving Example OS; a quote at one end only is kept.
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

OsVersionInfo ReadOsVersion() {
    OsVersionInfo info;
    info.platformId = kPlatformLinux;
    struct utsname names {};
    if (::uname(&names) == 0)
        std::sscanf(names.release, "%d.%d.%d", &info.major, &info.minor, &info.build);
    // The file's text is UTF-8 and servicePack holds Windows-1252, so characters that code page
    // lacks become '?'.
    info.servicePack = Utf8ToAnsi(DistributionName());
    return info;
}

std::uint64_t TotalPhysicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened to 64 bits before multiplying: 2097152 pages of 4096 bytes gives
    // 8589934592.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string ModuleFileName(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    // With RTLD_DL_LINKMAP the loader also hands back its list entry for the module that holds the
    // address; 0 means no loaded module holds it.
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 || module == nullptr)
        return {};
    // The main program has no name of its own in the loader's list; the kernel knows its file.
    if (module->l_name == nullptr || *module->l_name == '\0')
        return ExecutableFileName();
    // realpath resolves symbolic links; when it fails, the loader's own name is returned.
    char resolved[PATH_MAX];
    return ::realpath(module->l_name, resolved) != nullptr ? std::string(resolved) : std::string(module->l_name);
}

std::string ExecutableFileName() {
    char buf[PATH_MAX];
    // readlink writes no terminator, so the string is built from the length n.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

} // namespace ovra
