#pragma once
// Whether a process is still the one that created a window: its id and its start time together name one
// process, even after the id has been reused.

#include <sys/types.h>

namespace ovra::detail {

// The start time of a process in clock ticks since boot (from /proc), or 0 when it does not exist or has
// ended without being reaped yet.
[[nodiscard]] unsigned long long ProcessStartTime(pid_t pid);
[[nodiscard]] bool ProcessAlive(pid_t pid, unsigned long long startTime);

} // namespace ovra::detail
