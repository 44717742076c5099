/*
 * Wraps the browser's automation calls. HTML detection and document fetching answer false at any
 * missing piece, bar showing and navigation raise ComError, and print preview renders a report in
 * a separate hidden browser that it quits afterwards. GetHtmlDocument is the gate the preview
 * passes for both the user's browser and its own.
 */
#include "core/browseraccess/BrowserAccess.h"

#include "platform/com/ComActivation.h"
#include "platform/com/ComError.h"
#include "platform/com/IOleCommandTarget.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/text/AnsiText.h"

namespace ovra {

bool IsHtmlBrowser(IWebBrowser2* browser) {
    try {
        std::string type;
        if (!browser || Failed(browser->get_Type(&type)))
            return false;
        // Only ASCII letters are raised, so a type text such as "html document" matches while
        // other characters stay as they are.
        for (char& c : type) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return type.find("HTML") != std::string::npos;
    } catch (...) {
        return false;
    }
}

bool GetHtmlDocument(IWebBrowser2* browser, ComPtr<IHTMLDocument2>& document) {
    document.Reset();
    if (!browser)
        return false;
    READYSTATE state = READYSTATE_UNINITIALIZED;
    // States up to READYSTATE_LOADING count as not ready, so a page still loading yields no
    // document.
    if (Failed(browser->get_ReadyState(&state)) || state <= READYSTATE_LOADING)
        return false;
    ComPtr<IUnknown> shown;
    if (Failed(browser->get_Document(&shown)) || !shown)
        return false;
    ComPtr<IHTMLDocument2> html;
    // The type check comes after the interface query, so a document that answers IHTMLDocument2
    // while the browser type lacks "HTML" is still refused.
    if (Failed(shown.As(html)) || !IsHtmlBrowser(browser))
        return false;
    document = html;
    return true;
}

void ShowBrowserBar(IWebBrowser2* browser, const CLSID& classId, bool show) {
    if (!browser)
        throw ComError(E_POINTER, "ShowBrowserBar: no browser");
    (void)CheckHr(browser->ShowBrowserBar(Variant(GuidToString(classId)), Variant(show), Variant(0)),
                  "ShowBrowserBar " + GuidToString(classId));
}

void NavigateTo(IWebBrowser2* browser, const std::string& address) {
    if (!browser)
        throw ComError(E_POINTER, "NavigateTo: no browser");
    const Variant none(0);
    (void)CheckHr(browser->Navigate(address, none, none, none, none), "Navigate " + address);
}

void ShowHtmlPrintPreview(const std::string& html, IWebBrowser2* browser, const std::string& title) {
    ComPtr<IHTMLDocument2> shown;
    if (!GetHtmlDocument(browser, shown))
        return;
    ComPtr<IWebBrowser2> printBrowser;
    (void)CheckHr(CreateComObject(kAutomationBrowserProgId, printBrowser), "starting a browser for the report");
    // The preview asks the user and is over when Exec returns; then the report's window goes too, also when a
    // step fails, so no hidden window is left behind for each report.
    struct QuitAtEnd {
        IWebBrowser2* browser;
        ~QuitAtEnd() { (void)browser->Quit(); }
    } quitAtEnd{printBrowser.Get()};
    ComPtr<IHTMLDocument2> report;
    if (!GetHtmlDocument(printBrowser.Get(), report))
        throw ComError(E_UNEXPECTED, "the report's browser shows no document");
    // The report is written, titled and then closed, in that order; closing ends the document's
    // write stream so the page is complete before the preview command runs.
    CheckPageCall(report->write({Variant(html)}), "write");
    if (!title.empty())
        CheckPageCall(report->put_title(title), "put_title");
    CheckPageCall(report->close(), "close");
    ComPtr<IOleCommandTarget> target;
    (void)CheckHr(report.As(target), "the report's print preview");
    (void)target->Exec(nullptr, OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr);
}

} // namespace ovra
