#pragma once
// Keeping a process's memory off the disk: a program that holds a password or decrypted profile values
// turns core dumps off at start, so that a crash writes none of them into a core file.

namespace ovra {

// No core file and no memory access through the debugger interface for other processes of the user.
// False when the system refused either step (the program goes on: nothing else depends on it).
[[nodiscard]] bool DisableCoreDumps();

} // namespace ovra
