#pragma once
// What the operating system reports about itself and about the running program.

#include <cstdint>
#include <string>

namespace ovra {

// The operating system's version in the Windows layout: platform 1 is the Windows 95 family, 2 the NT family;
// Linux reports platform kPlatformLinux with the kernel's major, minor and patch level as build, and the
// distribution's name in place of a service pack.
inline constexpr int kPlatformWin9x = 1;
inline constexpr int kPlatformWinNT = 2;
inline constexpr int kPlatformLinux = 100;

struct OsVersionInfo {
    int platformId = 0;
    int major = 0;
    int minor = 0;
    int build = 0;
    std::string servicePack; // Windows-1252
};

// Read from uname() and /etc/os-release.
[[nodiscard]] OsVersionInfo ReadOsVersion();

// Total physical memory in bytes (0 when the system does not say).
[[nodiscard]] std::uint64_t TotalPhysicalMemory();

// The file of the loaded module (shared library or program) that holds `address`; empty when unknown.
[[nodiscard]] std::string ModuleFileName(const void* address);
// The running program's file.
[[nodiscard]] std::string ExecutableFileName();

} // namespace ovra
