#pragma once
// Serving sends on the calling thread: the message loop of tests and plain programs, and the hooks that the
// Qt glue uses to run the same inside Qt's event loop.

#include <chrono>

namespace ovra {

// Runs every send queued to the calling thread's windows; returns how many ran. Never blocks.
int ProcessPendingSends();
// Waits up to `timeout` for sends to the calling thread's windows and runs them; returns how many ran.
int WaitForSends(std::chrono::milliseconds timeout);
// A file descriptor that becomes readable when sends are queued to the calling thread (for an outside event
// loop, which then calls ProcessPendingSends). Valid for the life of the thread.
[[nodiscard]] int ThreadWakeFd();

} // namespace ovra
