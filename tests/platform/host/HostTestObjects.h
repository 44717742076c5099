/*
 * Test doubles for a browser host. Each hosted object appends "<object>.<call>" to the
 * process-wide CallLog, together with whatever context was current at that moment, and some keep
 * the browser they reached through their site so tests can check it. BrowserOfSite is the single
 * route from a site to a browser, used by the band, the button and the menu object alike. TestSink
 * captures DWebBrowserEvents2 calls along with the browser's state at each one, and AdviseSink
 * wires a sink in through the browser's connection point.
 */
#pragma once
// Hosted objects for the host tests: bands, bars, a command-bar button, an event sink and the context-menu
// object, each writing what the host asked of it into one call log.

#include "platform/com/ClassFactory.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/IConnectionPoint.h"
#include "platform/dom/HtmlInterfaces.h"
#include "platform/host/BandInterfaces.h"
#include "platform/host/IWebBrowser2.h"
#include "platform/registry/Registry.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ovra::test {

// Identifiers the tests register and look up; the ProgId is the name the menu page's script passes
// to ActiveXObject.
inline constexpr CLSID kToolBandId = MakeGuid("{6A1C0001-0000-4000-8000-00000000AA01}");
inline constexpr CLSID kLinksBarId = MakeGuid("{6A1C0002-0000-4000-8000-00000000AA02}");
inline constexpr CLSID kFormsBarId = MakeGuid("{6A1C0003-0000-4000-8000-00000000AA03}");
inline constexpr CLSID kButtonId = MakeGuid("{6A1C0004-0000-4000-8000-00000000AA04}");
inline constexpr GUID kButtonKey = MakeGuid("{6A1C0005-0000-4000-8000-00000000AA05}");
inline constexpr CLSID kMenuObjectId = MakeGuid("{6A1C0006-0000-4000-8000-00000000AA06}");
inline constexpr const char* kMenuObjectProgId = "HostTest.MenuObject";

// The calls, as "<object>.<call>" texts, in order; and the context current at each call.
struct CallLog {
    // calls and contexts grow in step, so index i of each describes the same call.
    std::vector<std::string> calls;
    std::vector<void*> contexts;
    // Whoever enters a context sets this; Add copies it, so each entry records the context it ran
    // in.
    void* currentContext = nullptr;
    void Add(const std::string& call) {
        calls.push_back(call);
        contexts.push_back(currentContext);
    }
    // A linear scan for an exact match that ignores order and repeats.
    [[nodiscard]] bool Has(const std::string& call) const {
        for (const auto& c : calls) {
            if (c == call)
                return true;
        }
        return false;
    }
};
// A function-local static: one log for the whole process, made on first use and kept until a
// caller replaces it.
inline CallLog& Log() {
    static CallLog log;
    return log;
}

// The browser a site hands out.
inline ComPtr<IWebBrowser2> BrowserOfSite(IUnknown* site) {
    ComPtr<IServiceProvider> provider;
    ComPtr<IWebBrowser2> browser;
    // The QueryService result is dropped because an empty browser already shows failure; a null
    // site, no IServiceProvider or a failed query all give an empty pointer.
    if (site && Succeeded(site->QueryInterface(IServiceProvider::kIid, provider.PutVoid())))
        (void)provider->QueryService(SID_SWebBrowserApp, IWebBrowser2::kIid, browser.PutVoid());
    return browser;
}

// A band or bar: logs every host call under its name. The tool band hides both bars when it is hidden, as
// the add-on's does.
class TestBand final : public ComObject<IDeskBand, IObjectWithSite, IInputObject, IPersistStream> {
public:
    // closesBarsWhenHidden defaults to off, so only a band built with true touches the bars.
    explicit TestBand(std::string name, bool closesBarsWhenHidden = false)
        : m_name(std::move(name)), m_closesBars(closesBarsWhenHidden) {}
    // Hands out the parent found at SetSite, which is 0 before any site or when the site has no
    // IOleWindow.
    HRESULT GetWindow(HWND* wnd) override {
        Log().Add(m_name + ".GetWindow");
        *wnd = m_parent;
        return S_OK;
    }
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }
    HRESULT ShowDW(bool show) override {
        Log().Add(m_name + (show ? ".ShowDW(1)" : ".ShowDW(0)"));
        // Only hiding acts: both bars are hidden by their GUID strings and the errors are ignored.
        // ShowDW(1) opens nothing, and without a browser from the site nothing happens.
        if (!show && m_closesBars && m_browser) {
            (void)m_browser->ShowBrowserBar(GuidToString(kLinksBarId), false, Variant(0));
            (void)m_browser->ShowBrowserBar(GuidToString(kFormsBarId), false, Variant(0));
        }
        return S_OK;
    }
    HRESULT CloseDW(uint32_t) override {
        Log().Add(m_name + ".CloseDW");
        return S_OK;
    }
    HRESULT ResizeBorderDW(const void*, IUnknown*, bool) override { return E_NOTIMPL; }
    HRESULT GetBandInfo(uint32_t, uint32_t, DESKBANDINFO* info) override {
        Log().Add(m_name + ".GetBandInfo");
        // The name is widened byte by byte to char16_t, so only ASCII names come through as
        // written; clearing DBIM_BKCOLOR means the band supplies no background color.
        info->wszTitle = std::u16string(m_name.begin(), m_name.end());
        info->dwMask &= ~DBIM_BKCOLOR;
        return S_OK;
    }
    HRESULT SetSite(IUnknown* site) override {
        // Attach and detach log under different names so tests can tell them apart; each call
        // replaces the site, browser and parent, so SetSite(null) drops all three.
        Log().Add(m_name + (site ? ".SetSite" : ".SetSite(null)"));
        m_site = ComPtr<IUnknown>(site);
        m_browser = BrowserOfSite(site);
        // Reset before the lookup so that a site without IOleWindow leaves 0, not the previous
        // site's window.
        m_parent = 0;
        if (ComPtr<IOleWindow> window; site && Succeeded(site->QueryInterface(IOleWindow::kIid, window.PutVoid())))
            (void)window->GetWindow(&m_parent);
        return S_OK;
    }
    HRESULT GetSite(const IID& iid, void** site) override {
        // E_FAIL before the first SetSite and after SetSite(null).
        return m_site ? m_site->QueryInterface(iid, site) : E_FAIL;
    }
    HRESULT UIActivateIO(bool activate, const MSG*) override {
        Log().Add(m_name + (activate ? ".UIActivateIO(1)" : ".UIActivateIO(0)"));
        m_active = activate;
        return S_OK;
    }
    HRESULT HasFocusIO() override { return m_active ? S_OK : S_FALSE; }
    // The Tab key goes back to the browser; every other key is the band's.
    HRESULT TranslateAcceleratorIO(const MSG* msg) override {
        Log().Add(m_name + ".TranslateAcceleratorIO(" + std::to_string(msg->wParam) + ")");
        // S_FALSE returns the key unhandled: wParam 9 gives S_FALSE, while any other value, such
        // as 65, gives S_OK and is logged as consumed.
        return msg->wParam == 9 ? S_FALSE : S_OK;
    }
    // None of IPersistStream's calls is implemented.
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT IsDirty() override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, bool) override { return E_NOTIMPL; }
    HRESULT GetSizeMax(uint64_t*) override { return E_NOTIMPL; }

    [[nodiscard]] ComPtr<IWebBrowser2> Browser() const { return m_browser; }
    [[nodiscard]] HWND Parent() const { return m_parent; }

private:
    std::string m_name;
    bool m_closesBars;
    ComPtr<IUnknown> m_site;
    ComPtr<IWebBrowser2> m_browser;
    HWND m_parent = 0;
    bool m_active = false;
};

// The command-bar button: toggles nothing itself, it logs and remembers its browser.
class TestButton final : public ComObject<IOleCommandTarget, IObjectWithSite> {
public:
    HRESULT QueryStatus(const GUID*, uint32_t count, OLECMD* commands, OLECMDTEXT*) override {
        Log().Add("Button.QueryStatus");
        // Count 0 is refused before indexing; otherwise only the first command is marked enabled,
        // whatever group or id was asked for.
        if (count == 0)
            return E_UNEXPECTED;
        commands[0].cmdf = OLECMDF_ENABLED;
        return S_OK;
    }
    HRESULT Exec(const GUID*, uint32_t, uint32_t, const Variant*, Variant*) override {
        Log().Add("Button.Exec");
        return S_OK;
    }
    HRESULT SetSite(IUnknown* site) override {
        Log().Add(site ? "Button.SetSite" : "Button.SetSite(null)");
        if (!site)
            return S_OK;
        ComPtr<IOleCommandTarget> target;
        // The browser is found through the site's IOleCommandTarget. A site without one fails with
        // E_NOINTERFACE and leaves browser unchanged, and SetSite(null) also keeps the last
        // browser.
        if (Failed(site->QueryInterface(IOleCommandTarget::kIid, target.PutVoid())))
            return E_NOINTERFACE;
        browser = BrowserOfSite(target.Get());
        return S_OK;
    }
    HRESULT GetSite(const IID&, void**) override { return E_FAIL; }

    // Static so a test can read it after the host has released the button; all buttons share it,
    // and the last successful SetSite wins.
    static inline ComPtr<IWebBrowser2> browser;
};

// The object a context-menu page creates: its Unlink logs whether it got a page window and that window's
// browser.
class TestMenuObject final : public DispatchObject<> {
public:
    TestMenuObject() {
        // Dispatch id 201 takes one argument. Anything but a page window throws before logging, so
        // "Menu.Unlink" appears only for a call that got a window.
        Members().AddMethod(201, "Unlink", 1, [](const DispatchTable::Args& args) {
            const auto unknown = args[0].ToUnknown();
            ComPtr<IHTMLWindow2> window;
            if (!unknown || Failed(unknown->QueryInterface(IHTMLWindow2::kIid, window.PutVoid())))
                throw std::runtime_error("Unlink needs the page's window");
            Log().Add("Menu.Unlink");
            // The window serves as the site: the browser it hands out through IServiceProvider is
            // what tests compare.
            windowBrowser = BrowserOfSite(window.Get());
            return Variant();
        });
    }
    static inline ComPtr<IWebBrowser2> windowBrowser;
};

// A browser event as a sink saw it.
struct SeenEvent {
    DISPID id;
    ComPtr<IUnknown> about; // identity of argument 0
    std::string url;
    // The browser's Busy and ReadyState, read when the event arrived rather than from the event's
    // arguments.
    bool busy;
    READYSTATE state;
};

// A DWebBrowserEvents2 sink that records each event with the browser's Busy and ReadyState at that moment.
class TestSink final : public ComObject<IDispatch> {
public:
    explicit TestSink(ComPtr<IWebBrowser2> browser) : m_browser(std::move(browser)) {}
    HRESULT GetIDsOfNames(std::span<const std::string>, std::span<DISPID>) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, uint16_t, const DISPPARAMS& params, Variant*, EXCEPINFO*, uint32_t*) override {
        // The defaults stand when an argument is missing: no identity, an empty URL, not busy,
        // uninitialized. Arguments are taken by position, with 0 as the object and 1 as the URL.
        SeenEvent seen{id, {}, {}, false, READYSTATE_UNINITIALIZED};
        if (const Variant* about = PositionalArgument(params, 0))
            seen.about = about->ToUnknown();
        if (const Variant* url = PositionalArgument(params, 1))
            seen.url = url->ToText();
        (void)m_browser->get_Busy(&seen.busy);
        (void)m_browser->get_ReadyState(&seen.state);
        // Stored before logging and before onEvent, so a callback already finds this event in
        // events.
        events.push_back(seen);
        // Logged under the numeric dispatch id, not a name.
        Log().Add("Sink." + std::to_string(id));
        if (onEvent)
            onEvent(seen);
        return S_OK;
    }
    std::vector<SeenEvent> events;
    // Runs inside Invoke after recording, while the host is still delivering the event, so it can
    // add listeners at that exact moment.
    std::function<void(const SeenEvent&)> onEvent;

protected:
    void* QueryOtherInterface(const IID& iid) override {
        // The outgoing interface id is answered with the sink's IDispatch, so a connection point
        // asking for DWebBrowserEvents2 gets it; nullptr means no other extra interface.
        return iid == DIID_DWebBrowserEvents2 ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    ComPtr<IWebBrowser2> m_browser;
};

// A TestSink advised on the browser's events.
inline ComPtr<TestSink> AdviseSink(const ComPtr<IWebBrowser2>& browser) {
    auto sink = MakeCom<TestSink>(browser);
    ComPtr<IConnectionPointContainer> container;
    ComPtr<IConnectionPoint> point;
    uint32_t cookie = 0;
    // Throws rather than return an unadvised sink. The cookie is not kept, so nothing here
    // unadvises the sink.
    if (Failed(browser.As(container)) || Failed(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Put())) ||
        Failed(point->Advise(sink->Identity(), &cookie)))
        throw std::runtime_error("cannot advise a sink on the browser");
    return sink;
}

} // namespace ovra::test
