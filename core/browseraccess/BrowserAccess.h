#pragma once
// How the add-on reaches the browser and the page it shows: whether it shows an HTML document and which,
// showing or hiding a tool band or explorer bar, navigating, and print preview of a generated report. They
// hold no state and run on the browser thread that owns the objects given.

#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/dom/HtmlInterfaces.h"
#include "platform/host/IWebBrowser2.h"

#include <string>

namespace ovra {

// True when the browser's document type text holds "HTML" (letters A to Z without regard to case); false
// on any error.
[[nodiscard]] bool IsHtmlBrowser(IWebBrowser2* browser);

// True, and the document, when the browser shows a loaded (ready state 2 or more) HTML document; false and
// no document for every missing or unsuitable piece.
bool GetHtmlDocument(IWebBrowser2* browser, ComPtr<IHTMLDocument2>& document);

// Shows or hides the band or bar of that class id. Errors of the browser raise ComError.
void ShowBrowserBar(IWebBrowser2* browser, const CLSID& classId, bool show);

// Opens the address in the browser's window. Errors of the browser raise ComError.
void NavigateTo(IWebBrowser2* browser, const std::string& address);

// Shows the print preview of a report (HTML text) with its title, when the browser shows an HTML document.
// The report goes into a page of its own, a hidden browser window made for it and closed once the preview
// is over, so the page the user is viewing and what was typed into it stay as they are. Errors raise
// ComError.
void ShowHtmlPrintPreview(const std::string& html, IWebBrowser2* browser, const std::string& title);

} // namespace ovra
