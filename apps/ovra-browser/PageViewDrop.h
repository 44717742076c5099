#pragma once
// Drops onto the window's page view. The view shows the page as rich text, which draws no form fields, so a
// text dropped onto it is offered to the page's text fields in a menu at the drop point; the field chosen
// takes it as the page's drop target takes a drop (the drop event, then the text).

#include <functional>

class QTextBrowser;

namespace ovra {

class BrowserHost;
class BrowserWindow;

// Makes `view` accept text drops for the window's page; `changed` runs after a field took one.
void AcceptPageDrops(QTextBrowser* view, BrowserHost& host, BrowserWindow& window, std::function<void()> changed);

} // namespace ovra
