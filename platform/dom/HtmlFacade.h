#pragma once
// The page model seen through its object interfaces (HtmlInterfaces.h): the one object of each document,
// element and window, so that the add-on reaches pages the way it reaches a browser's. A document's or
// window's object keeps one identity while its page lives, an element's while it is held or connected (an
// element nobody holds costs nothing for it); an object kept beyond its page answers every call with an error.

#include "platform/com/ComPtr.h"
#include "platform/dom/HtmlInterfaces.h"

#include <string_view>

namespace ovra {

class Document;
class Element;
class Window;

[[nodiscard]] ComPtr<IHTMLDocument2> DocumentObject(Document& document);
[[nodiscard]] ComPtr<IHTMLElement> ElementObject(Element& element);
[[nodiscard]] ComPtr<IHTMLWindow2> WindowObject(Window& window);

// The browser object that shows `window` (the host's); the window's IServiceProvider hands it out for
// SID_SWebBrowserApp. The window keeps a reference until it is set again (to null when the host closes it).
void SetWindowBrowser(Window& window, ComPtr<IUnknown> browser);

// The model element behind an element object; null for any other object or when its page is gone.
[[nodiscard]] Element* ModelElement(IUnknown* object);

// Raises a failed page call as an error of the caller: ComError with the call's code and the page's own
// message ("getAttribute failed: page operation 'getAttribute' failed on element INPUT #7").
void CheckPageCall(HRESULT hr, std::string_view operation);

} // namespace ovra
