#pragma once
// The page events the page sink receives, and the state they keep for the window: which field is being
// edited (CurrentElement), its name and value when it took the focus (CurrentFocus of the page fill), and
// the element under the last right click (ContextElement, read by the automation object). A field left with
// a changed value, a drop on a field and a submitted form are recorded into the window profile's quick-form
// files (engine/FormRecording.h) and announced to the QuickForms bars.
//
// The state is kept per browser window, so an element of one window's page is never used in another.

#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"
#include "platform/dom/HtmlInterfaces.h"
#include "platform/host/IWebBrowser2.h"

#include <string>

namespace ovra {

// Handles the page event `dispId` of the browser's page (the element is the srcElement of the page window's
// event). S_OK when handled; DISP_E_MEMBERNOTFOUND for an event that is not handled here or when the browser
// shows no HTML document. Errors of the page or the files raise.
HRESULT HandlePageEvent(IWebBrowser2* browser, DISPID dispId);

// The current window's field being edited; null after a handled blur, drop or submit.
[[nodiscard]] ComPtr<IHTMLElement> CurrentElement();
// The current window's right-clicked element; TakeContextElement empties it.
[[nodiscard]] ComPtr<IHTMLElement> ContextElement();
[[nodiscard]] ComPtr<IHTMLElement> TakeContextElement();

// The notification of a record: operation 2 (reload the site's forms) with the form key, or operation 1
// (refresh the site) when `formKey` is empty. A key longer than the record carries is never cut into what
// could be another key: a form key too long makes it operation 1, a site key too long a rebuild (0).
void NotifyRecorded(const std::string& site, const std::string& formKey);

// Tells the user, in a message box over the window's toolbar, that what the window recorded was not written
// and why (the profile was deleted in Profiles, or it is locked and its password was not given).
void TellRecordDropped(const std::string& why);

} // namespace ovra
