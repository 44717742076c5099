#pragma once
// The scripted drag of the browser (--drag-link KEY=FIELD): the current profile shown in the Linking bar,
// and the value of KEY dragged from the bar's tree onto the page field named FIELD (its name or id),
// released there as a user would. Runs on Qt's offscreen platform when no other is chosen.

#include <iosfwd>
#include <string>

namespace ovra {

class BrowserHost;
class BrowserWindow;

// Answers the program's exit code: 0 when the drag carried the value of KEY and the field took it, 1 otherwise
// (with the reason on `err`).
int RunLinkDrag(BrowserHost& host, BrowserWindow& window, const std::string& dragLink, std::ostream& err);

} // namespace ovra
