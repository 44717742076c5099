#pragma once
// The scripted drag of the browser (--drag-link KEY=FIELD): the current profile shown in the Linking bar,
// and the value of KEY dragged from the bar's tree onto the page field named FIELD (its name or id), released
// there as a user would: through the user's input into the window's page, so that under the real browser engine
// the drop goes into the view that shows the page. Runs on Qt's offscreen platform when no other is chosen.

#include <iosfwd>
#include <string>

namespace ovra {

class BrowserWindow;
class UserInput;

// Answers the program's exit code: 0 when the drag carried the value of KEY and the field shows it after the
// drop, 1 otherwise (with the reason on `err`).
int RunLinkDrag(BrowserWindow& window, UserInput& user, const std::string& dragLink, std::ostream& err);

} // namespace ovra
