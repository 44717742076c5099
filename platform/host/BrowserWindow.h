#pragma once
// One browser window of the host: its windows (frame, band area, explorer-bar area, command bar), its browser
// object and those of its frames, the page it shows, and the objects of the add-on it hosts: tool bands,
// explorer bars, command-bar buttons. Every call into the add-on runs with the window's context current.
//
// Navigation (run by the host after Navigate returns): BeforeNavigate2 for the window (not busy), then the
// load (busy, ready state 1), BeforeNavigate2 of each frame, then ready state 3 and DocumentComplete of each
// frame (inner frames before the frame that holds them), then ready state 4, not busy, and DocumentComplete
// for the window.

#include "platform/com/ComPtr.h"
#include "platform/dom/UserActions.h"
#include "platform/host/BandInterfaces.h"
#include "platform/host/BandSite.h"
#include "platform/host/BrowserExtensions.h"
#include "platform/host/WebBrowser.h"
#include "platform/host/WindowContextHooks.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ovra {

class BrowserHost;
class Element;
class PageMirror;
class Window;

// What shows a window's pages in place of the host's own loading (a real browser engine): the window's
// navigations go to it, and it reports the page through the window's PageMirror.
class PageEngine {
public:
    virtual ~PageEngine() = default;
    virtual void Navigate(const std::string& url) = 0;
};

class BrowserWindow {
public:
    BrowserWindow(BrowserHost& host, bool visible);
    ~BrowserWindow();
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    [[nodiscard]] ComPtr<IWebBrowser2> Browser() const;
    [[nodiscard]] bool Visible() const { return m_visible; }
    [[nodiscard]] bool Closed() const { return m_closed; }
    [[nodiscard]] HWND FrameWindow() const { return m_frameWnd; }
    [[nodiscard]] HWND BandArea() const { return m_bandAreaWnd; }
    [[nodiscard]] HWND BarArea() const { return m_barAreaWnd; }
    [[nodiscard]] void* Context() const { return m_context.get(); }

    // --- The page.
    [[nodiscard]] READYSTATE ReadyState() const { return m_readyState; }
    [[nodiscard]] bool Busy() const { return m_busy; }
    [[nodiscard]] const std::string& Type() const { return m_type; }
    [[nodiscard]] const std::string& LocationURL() const { return m_url; }
    // Why the last navigation showed an error page in place of its page; empty when the page came.
    [[nodiscard]] const std::string& NavigationError() const { return m_navigationError; }
    // The top page window; null before the first load.
    [[nodiscard]] Window* Page() const { return m_page.get(); }
    // The browser object of a frame window of the current page (the window's own for its top window).
    [[nodiscard]] ComPtr<WebBrowser> BrowserOf(const Window& pageWindow) const;
    // IWebBrowser2::Navigate: queued with the host, run later; handed to the page engine when there is one.
    void Navigate(std::string url);
    // null: the host loads the window's pages itself.
    void SetPageEngine(PageEngine* engine) { m_engine = engine; }
    // True when `browser` is the window's browser object or that of one of its frames.
    [[nodiscard]] bool Owns(IUnknown* browser) const;
    // Runs a navigation now (the host calls it for a queued Navigate).
    void RunNavigation(const std::string& url);

    // --- Hosted objects.
    struct HostedBand {
        CLSID clsid;
        BandKind kind;
        ComPtr<IUnknown> object;
        ComPtr<BandSite> site;
        HWND window = 0;   // what the band's GetWindow answered
        DESKBANDINFO info; // what its GetBandInfo answered
        bool shown = false;
    };
    // The bands and bars now open, in the order they were created.
    [[nodiscard]] std::vector<const HostedBand*> Bands() const;
    [[nodiscard]] const HostedBand* FindBand(const CLSID& clsid) const;
    // Creates every tool band of the toolbar list and shows it.
    void OpenToolBands();
    // IWebBrowser2::ShowBrowserBar for a class id: E_INVALIDARG for a class that is no band or bar.
    HRESULT ShowBrowserBar(const CLSID& clsid, bool show);
    // The user moves the keyboard focus into a band or bar (UIActivateIO); the one that had it is
    // deactivated first.
    HRESULT ActivateBand(const CLSID& clsid);
    // A key pressed while a band or bar has the focus goes to it (TranslateAcceleratorIO) while it says it
    // has the focus (HasFocusIO). S_FALSE: it handed the key back, and the focus returns to the page.
    HRESULT TranslateBandKey(const MSG& msg);
    // A click on a command-bar button: its object is made and sited on first use, then asked QueryStatus and
    // Exec.
    HRESULT PressCommandButton(const CommandButton& button);
    // The user has right-clicked `target` (the page has heard it as the user gave it) and picks the
    // context-menu entry: the entry's page is run: the object it creates by ProgID is made on this thread and
    // its method called with the right-clicked page's window. Errors of the run are its result.
    HRESULT RunContextMenuEntry(const ContextMenuEntry& entry, Element& target);

    // The user's actions on the page shown, with the window's context current for the events they raise
    // (platform/dom/UserActions.h); nothing happens once the window is closed.
    void Act(const std::function<void(UserActions&)>& action);
    // IWebBrowser2::Quit: OnQuit, then every hosted object is closed and let go and the windows destroyed.
    void Quit();

private:
    friend class PageMirror;
    // BeforeNavigate2, then busy and loading; false when a sink closed the window meanwhile.
    bool BeginLoad(const std::string& url);
    void AttachFrameBrowser(Window& frame);
    // The page and its frames are in place: the frames' events, then ready, not busy, DocumentComplete.
    void CompleteLoad();
    HostedBand* Find(const CLSID& clsid);
    HRESULT OpenBand(const CLSID& clsid, BandKind kind);
    HRESULT ChangeBrowserBar(const CLSID& clsid, bool show);
    void CloseBand(const CLSID& clsid);
    void FireEvent(WebBrowser& about, DISPID dispId, bool withUrl, const std::string& url);
    void ReleasePage();

    BrowserHost& m_host;
    PageEngine* m_engine = nullptr;
    bool m_visible;
    bool m_closed = false;
    std::shared_ptr<void> m_context;
    HWND m_frameWnd = 0;
    HWND m_bandAreaWnd = 0;
    HWND m_barAreaWnd = 0;
    HWND m_commandBarWnd = 0;
    ComPtr<WebBrowser> m_browser;

    READYSTATE m_readyState = READYSTATE_UNINITIALIZED;
    bool m_busy = false;
    std::string m_type;
    std::string m_url;
    std::string m_navigationError;
    std::shared_ptr<Window> m_page;
    std::map<const Window*, ComPtr<WebBrowser>> m_frameBrowsers;
    UserActions m_actions;

    std::list<HostedBand> m_bands; // stable while band calls re-enter the window
    std::optional<CLSID> m_focusedBand;
    std::map<GUID, std::pair<ComPtr<IUnknown>, ComPtr<BandSite>>> m_buttons;
};

} // namespace ovra
