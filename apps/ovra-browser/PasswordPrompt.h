#pragma once
// How ovra-browser asks for the password of a locked profile: the password dialog in the window, the
// terminal in the headless run. The headless run never takes a password from its arguments.

#include <string>
#include <string_view>

namespace ovra {

// The password dialog, owned by the browser window.
void InstallWindowPasswordPrompt();

// Asks on standard input with echo off when it is a terminal. Without a terminal it asks nothing (so a
// scripted run never blocks) and reports on standard error that the profile stays locked.
void InstallTerminalPasswordPrompt();

// The profile whose password the terminal prompt was last asked for, emptied by the call: the headless run
// fails when that profile stays locked after a step, whichever profile the step needed.
[[nodiscard]] std::string TakeAskedProfile();

// One terminal question: `prompt` on standard error, then one line from `fd` with echo off (the echo
// setting is restored), as Windows-1252. False with `error` set when `fd` is no terminal, on end of input
// or when the line holds a character that a profile password cannot hold (core/PasswordText.h).
[[nodiscard]] bool ReadTerminalPassword(int fd, std::string_view prompt, std::string& password, std::string& error);

} // namespace ovra
