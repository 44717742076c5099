#pragma once
// The scripted run of the browser: opens the page in a window, waits for it to load, runs the requested
// toolbar commands and a drag from the Linking bar, and prints what was asked for. Answers the program's exit
// code: 0, or 1 when the page could not be opened or a command failed.

#include "apps/ovra-browser/CommandLine.h"

#include <iosfwd>

namespace ovra {

int RunHeadless(const BrowserCommandLine& line, std::ostream& out, std::ostream& err);

} // namespace ovra
