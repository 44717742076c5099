#pragma once
// The browser object as the add-on uses it: one per browser window and one per frame, each with a stable
// identity. Its events (DWebBrowserEvents2) reach sinks through IConnectionPointContainer; a page window or
// a band site hands it out through IServiceProvider::QueryService(SID_SWebBrowserApp, IWebBrowser2)
// (the service id is shared with the page model).

#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"
#include "platform/com/IServiceProvider.h"

#include <cstdint>
#include <string>

namespace ovra {

class Variant;

// The event interface of the browser and the dispatch ids of the events the add-on handles. Each event's
// arguments come in dispatch order (the last first): BeforeNavigate2 and DocumentComplete carry the browser
// object the event concerns (the window's or a frame's) and the address; OnQuit carries none.
inline constexpr IID DIID_DWebBrowserEvents2 = MakeGuid("{34A715A0-6587-11D0-924A-0020AFC7AC4D}");
inline constexpr DISPID DISPID_BEFORENAVIGATE2 = 250;
inline constexpr DISPID DISPID_ONQUIT = 253;
inline constexpr DISPID DISPID_DOCUMENTCOMPLETE = 259;

// The class the automation browser is created by.
inline constexpr const char* kAutomationBrowserProgId = "InternetExplorer.Application";
inline constexpr CLSID CLSID_InternetExplorer = MakeGuid("{0002DF01-0000-0000-C000-000000000046}");

enum READYSTATE : int32_t {
    READYSTATE_UNINITIALIZED = 0,
    READYSTATE_LOADING = 1,
    READYSTATE_LOADED = 2,
    READYSTATE_INTERACTIVE = 3,
    READYSTATE_COMPLETE = 4,
};

struct IWebBrowser2 : IDispatch {
    static constexpr IID kIid = MakeGuid("{D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}");
    using Base = IDispatch;

    // Opens the address in this browser's window (a frame's browser: in that frame). The load runs after the
    // call returns, on the host's thread, with BeforeNavigate2 first and DocumentComplete at the end. The four
    // further arguments (flags, target frame, post data, headers) are accepted and not used.
    virtual HRESULT Navigate(const std::string& url, const Variant& flags, const Variant& targetFrameName,
                             const Variant& postData, const Variant& headers) = 0;
    // Shows (show true) or hides the tool band or explorer bar of the class id given as text in braces.
    // Hiding an explorer bar closes it; showing one closes the explorer bar shown before.
    virtual HRESULT ShowBrowserBar(const Variant& classId, const Variant& show, const Variant& size) = 0;
    // Closes the window: OnQuit first, then its bands and bars are closed and let go.
    virtual HRESULT Quit() = 0;

    virtual HRESULT get_ReadyState(READYSTATE* state) = 0;
    // True while a navigation loads; false while the top-level navigation events fire.
    virtual HRESULT get_Busy(bool* busy) = 0;
    // The document shown (the page model's IHTMLDocument2 answers through it); nullptr before the first load.
    virtual HRESULT get_Document(ComPtr<IUnknown>* document) = 0;
    // "HTML Document", "Text Document", "File Folder" or "<media type> Document".
    virtual HRESULT get_Type(std::string* type) = 0;
    virtual HRESULT get_LocationURL(std::string* url) = 0;
    // Whether the window is shown; a hidden window (automation) asks nobody anything. A browser that cannot
    // tell answers E_NOTIMPL.
    virtual HRESULT get_Visible(bool* visible) {
        (void)visible;
        return E_NOTIMPL;
    }
};

} // namespace ovra
