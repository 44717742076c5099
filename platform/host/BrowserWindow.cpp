/*
 * Models one browser window: four host windows (frame, band area, explorer-bar area, command bar),
 * a WebBrowser object for the top page and one per frame, the loaded page's Window tree, and the
 * band and command-button objects the add-on supplies. A navigation goes to the engine when there
 * is one, or waits in the host's queue until RunNavigation loads the page and its frames and
 * CompleteLoad announces them in order. Calls into the add-on run inside the window's context
 * scope, and m_closed is checked again after those that may quit the window. Quit is the one
 * teardown and runs once, also from the destructor.
 */
#include "platform/host/BrowserWindow.h"

#include "platform/com/ComActivation.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/ContextMenuScript.h"
#include "platform/host/PageSource.h"
#include "platform/host/ResourceProtocol.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>

namespace ovra {

namespace {

// The window procedure of all four host windows: every message goes unhandled and is answered with
// 0.
LRESULT NoHandling(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// The frame windows of a page in document order, each followed by its own frames.
void CollectFrames(Window& pageWindow, std::vector<Window*>& frames) {
    // For a page with frames A (which holds A1) and B, the order is A, A1, B.
    for (const auto& frame : pageWindow.GetDocument().Frames()) {
        frames.push_back(frame.get());
        CollectFrames(*frame, frames);
    }
}

void CollectFramesInnerFirst(Window& pageWindow, std::vector<Window*>& frames) {
    // The same page gives A1, A, B: each frame comes after its own frames, so DocumentComplete
    // reaches the innermost frames first.
    for (const auto& frame : pageWindow.GetDocument().Frames()) {
        CollectFramesInnerFirst(*frame, frames);
        frames.push_back(frame.get());
    }
}

// The field that asks for the focus as its page loads (autofocus): the first that the user can see and focus.
Element* AutofocusField(const Document& page) {
    // Takes the first match in the order page.All() returns. Hidden or unfocusable autofocus
    // fields are passed over.
    for (Element* element : page.All()) {
        if (element->FindAttribute("autofocus") && element->IsFocusable() && element->IsShown())
            return element;
    }
    return nullptr;
}

} // namespace

BrowserWindow::BrowserWindow(BrowserHost& host, bool visible)
    : m_host(host), m_visible(visible),
      m_context(host.Options().context.create ? host.Options().context.create() : nullptr) {
    m_frameWnd = CreateWindow("OvraBrowserFrame", "", NoHandling);
    m_bandAreaWnd = CreateWindow("OvraBandArea", "", NoHandling, m_frameWnd);
    m_barAreaWnd = CreateWindow("OvraExplorerBarArea", "", NoHandling, m_frameWnd);
    m_commandBarWnd = CreateWindow("OvraCommandBar", "", NoHandling, m_frameWnd);
    // The hidden automation browser keeps its windows hidden, so what the add-on puts in them is too.
    if (m_visible) {
        for (const HWND wnd : {m_frameWnd, m_bandAreaWnd, m_barAreaWnd, m_commandBarWnd})
            (void)ShowWindow(wnd, SW_SHOW);
    }
    // The top browser object belongs to no frame, hence the null.
    m_browser = MakeCom<WebBrowser>(*this, nullptr);
}

BrowserWindow::~BrowserWindow() {
    Quit();
}

ComPtr<IWebBrowser2> BrowserWindow::Browser() const {
    return ComPtr<IWebBrowser2>(m_browser);
}

ComPtr<WebBrowser> BrowserWindow::BrowserOf(const Window& pageWindow) const {
    // The top page is recognised by address, and frames through m_frameBrowsers. A window of
    // neither kind gets an empty pointer.
    if (&pageWindow == m_page.get())
        return m_browser;
    const auto found = m_frameBrowsers.find(&pageWindow);
    return found == m_frameBrowsers.end() ? ComPtr<WebBrowser>() : found->second;
}

bool BrowserWindow::Owns(IUnknown* browser) const {
    // SameObject compares object identity, so any interface of the top browser or of a frame
    // browser matches.
    if (SameObject(m_browser.Get(), browser))
        return true;
    for (const auto& [window, frameBrowser] : m_frameBrowsers) {
        if (SameObject(frameBrowser.Get(), browser))
            return true;
    }
    return false;
}

void BrowserWindow::Navigate(std::string url) {
    if (m_closed)
        return;
    // With an engine the navigation starts there at once. Otherwise it waits in the host's queue
    // until ProcessPending calls RunNavigation. In both cases the address first gets its scheme.
    if (m_engine)
        m_engine->Navigate(AddressWithScheme(url));
    else
        m_host.QueueNavigation(*this, AddressWithScheme(url));
}

void BrowserWindow::FireEvent(WebBrowser& about, DISPID dispId, bool withUrl, const std::string& url) {
    if (m_closed)
        return;
    ScopedWindowContext scope(m_host.Options().context, Context());
    std::vector<Variant> args;
    // Navigation events get (browser, url) as arguments, while OnQuit gets none.
    if (withUrl) {
        args.emplace_back(ComPtr<IDispatch>(&about));
        args.emplace_back(url);
    }
    const ComPtr<WebBrowser> keep = m_browser; // a sink may quit the window
    keep->FireEvent(dispId, std::move(args));
}

void BrowserWindow::ReleasePage() {
    // Each frame window, and then the page, loses its browser binding before the frame browsers
    // are detached, the user actions are reset and the page window is destroyed.
    if (m_page) {
        std::vector<Window*> frames;
        CollectFrames(*m_page, frames);
        for (Window* frame : frames)
            SetWindowBrowser(*frame, nullptr);
        SetWindowBrowser(*m_page, nullptr);
    }
    for (auto& [window, browser] : m_frameBrowsers)
        browser->Detach();
    m_frameBrowsers.clear();
    m_actions.Reset();
    m_page.reset();
}

bool BrowserWindow::BeginLoad(const std::string& url) {
    if (m_closed)
        return false;
    // Busy stays false while BeforeNavigate2 runs. The result is false when a sink quit the window
    // meanwhile, and then nothing is loaded.
    m_busy = false;
    FireEvent(*m_browser, DISPID_BEFORENAVIGATE2, true, url);
    if (m_closed)
        return false;
    m_busy = true;
    m_readyState = READYSTATE_LOADING;
    return true;
}

void BrowserWindow::AttachFrameBrowser(Window& frame) {
    auto browser = MakeCom<WebBrowser>(*this, &frame);
    SetWindowBrowser(frame, ComPtr<IUnknown>(browser->Identity()));
    // operator[] makes an empty slot for a new frame. A frame that reloads already has a browser,
    // which is detached before the new one takes its place.
    if (auto& slot = m_frameBrowsers[&frame])
        slot->Detach();
    m_frameBrowsers[&frame] = browser;
}

void BrowserWindow::RunNavigation(const std::string& url) {
    if (!BeginLoad(url))
        return;

    const HttpLimits limits = m_host.Options().limits;
    m_navigationError.clear();
    auto loaded = LoadPage(url, limits, &m_navigationError);
    // A failed load shows an error page built from the reason instead, so the load always goes on
    // to completion.
    LoadedPage page = loaded ? std::move(*loaded) : NavigationErrorPage(url, m_navigationError);
    // A page from the web may not frame local files. All frames of the page share one time budget, so a
    // page of many frames that never answer still ends.
    const bool localPage = IsLocalFileAddress(page.url);
    // Example: with a 10 s timeout, a frame that takes 7 s leaves 3 s for the remaining frames.
    // Past the deadline every further frame loads as nothing, and the connect timeout never
    // exceeds what is left.
    const auto deadline = std::chrono::steady_clock::now() + limits.timeout;
    PageFetcher fetchFrame = [limits, localPage, deadline](const std::string& frameUrl) -> std::optional<std::string> {
        if (!localPage && IsLocalFileAddress(frameUrl))
            return std::nullopt;
        HttpLimits frameLimits = limits;
        frameLimits.timeout =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (frameLimits.timeout.count() <= 0)
            return std::nullopt;
        frameLimits.connectTimeout = std::min(frameLimits.connectTimeout, frameLimits.timeout);
        auto framePage = LoadPage(frameUrl, frameLimits, nullptr);
        if (!framePage)
            return std::nullopt;
        return std::move(framePage->html);
    };
    // Each frame window gets a browser object of its own as it loads (also when a written page reloads
    // its frames).
    FrameHook attachFrame = [this](Window& frame) { AttachFrameBrowser(frame); };
    // The old page is released only after the new top document has been fetched, just before the
    // new top window is built.
    ReleasePage();
    m_page = Window::CreateTop(std::move(fetchFrame), {}, std::move(attachFrame));
    SetWindowBrowser(*m_page, ComPtr<IUnknown>(m_browser->Identity()));
    m_page->Load(page.html, page.url);
    // Type and address come from the page that was loaded, not from the requested address.
    m_type = page.type;
    m_url = page.url;
    CompleteLoad();
    // The page has been announced and the add-on's sinks hear it: its autofocus field takes the focus as one the
    // user focuses, as the engine's own page reports the field that took it (PageMirror).
    if (!m_closed && m_page && m_readyState == READYSTATE_COMPLETE) {
        // Runs only when the load reached COMPLETE and the window is still open.
        if (Element* field = AutofocusField(m_page->GetDocument()))
            Act([&](UserActions& user) { user.Focus(*field); });
    }
}

void BrowserWindow::CompleteLoad() {
    std::vector<Window*> frames;
    CollectFrames(*m_page, frames);
    for (Window* frame : frames) {
        // Frame browsers get BeforeNavigate2 in document order. The walk stops at once if a sink
        // quit the window.
        if (const auto browser = BrowserOf(*frame))
            FireEvent(*browser, DISPID_BEFORENAVIGATE2, true, frame->GetDocument().Url());
        if (m_closed)
            return;
    }
    // The frames' DocumentComplete is sent inner first under INTERACTIVE. The top page's own event
    // follows last, after the state became COMPLETE and busy was cleared.
    m_readyState = READYSTATE_INTERACTIVE;
    std::vector<Window*> innerFirst;
    CollectFramesInnerFirst(*m_page, innerFirst);
    for (Window* frame : innerFirst) {
        if (const auto browser = BrowserOf(*frame))
            FireEvent(*browser, DISPID_DOCUMENTCOMPLETE, true, frame->GetDocument().Url());
        if (m_closed)
            return;
    }
    m_readyState = READYSTATE_COMPLETE;
    m_busy = false;
    FireEvent(*m_browser, DISPID_DOCUMENTCOMPLETE, true, m_url);
}

std::vector<const BrowserWindow::HostedBand*> BrowserWindow::Bands() const {
    std::vector<const HostedBand*> bands;
    for (const auto& band : m_bands)
        bands.push_back(&band);
    return bands;
}

BrowserWindow::HostedBand* BrowserWindow::Find(const CLSID& clsid) {
    for (auto& band : m_bands) {
        if (band.clsid == clsid)
            return &band;
    }
    return nullptr;
}

const BrowserWindow::HostedBand* BrowserWindow::FindBand(const CLSID& clsid) const {
    // The const lookup goes through the non-const Find and changes nothing.
    return const_cast<BrowserWindow*>(this)->Find(clsid);
}

HRESULT BrowserWindow::OpenBand(const CLSID& clsid, BandKind kind) {
    ComPtr<IUnknown> object;
    if (const HRESULT hr = CoCreateInstance(clsid, nullptr, IUnknown::kIid, object.PutVoid()); Failed(hr))
        return hr;
    const auto withSite = object.As<IObjectWithSite>();
    const auto band = object.As<IDeskBand>();
    // A band must offer both IObjectWithSite and IDeskBand. Otherwise the object is dropped
    // without ever getting a site.
    if (!withSite || !band)
        return E_NOINTERFACE;
    // Vertical bars go into the bar area, and tool bands and horizontal bars go into the band
    // area.
    const HWND parent = kind == BandKind::VerticalBar ? m_barAreaWnd : m_bandAreaWnd;
    auto site = MakeCom<BandSite>(parent, Browser());
    if (const HRESULT hr = withSite->SetSite(site->Identity()); Failed(hr)) {
        // A site refused by the band is detached, so it answers as a let-go site.
        site->Detach();
        return hr;
    }
    // The band is recorded as not shown. Its window stays 0 unless GetWindow answers S_OK.
    HostedBand& hosted = m_bands.emplace_back(HostedBand{clsid, kind, object, site, 0, {}, false});
    HWND wnd = 0;
    if (band->GetWindow(&wnd) == S_OK)
        hosted.window = wnd;
    // Asks for all seven fields. A failing GetBandInfo leaves the info empty, with a mask of 0.
    hosted.info.dwMask =
        DBIM_MINSIZE | DBIM_MAXSIZE | DBIM_INTEGRAL | DBIM_ACTUAL | DBIM_TITLE | DBIM_MODEFLAGS | DBIM_BKCOLOR;
    if (Failed(band->GetBandInfo(0, 0, &hosted.info)))
        hosted.info = {};
    return S_OK;
}

void BrowserWindow::CloseBand(const CLSID& clsid) {
    HostedBand* hosted = Find(clsid);
    if (!hosted)
        return;
    // Taken out first: the band's own CloseDW may ask to close bars of this window.
    const ComPtr<IUnknown> object = hosted->object;
    const ComPtr<BandSite> site = hosted->site;
    // The entry leaves the list before CloseDW runs. The copies above keep the object and site
    // alive until the end of this call.
    m_bands.remove_if([&](const HostedBand& band) { return band.clsid == clsid; });
    // A band that had the focus loses it, so TranslateBandKey no longer routes keys to it.
    if (m_focusedBand == clsid)
        m_focusedBand.reset();
    if (const auto band = object.As<IDockingWindow>())
        (void)band->CloseDW(0);
    if (const auto withSite = object.As<IObjectWithSite>())
        (void)withSite->SetSite(nullptr);
    site->Detach();
}

void BrowserWindow::OpenToolBands() {
    ScopedWindowContext scope(m_host.Options().context, Context());
    // Each band of the toolbar list is shown, failures are ignored, and bandsChanged fires once
    // per band.
    for (const auto& clsid : ListToolBands())
        (void)ShowBrowserBar(clsid, true);
}

HRESULT BrowserWindow::ShowBrowserBar(const CLSID& clsid, bool show) {
    const HRESULT hr = ChangeBrowserBar(clsid, show);
    // bandsChanged fires after every attempt, failed ones included, unless the window closed
    // meanwhile.
    if (!m_closed && m_host.Options().bandsChanged)
        m_host.Options().bandsChanged(*this);
    return hr;
}

HRESULT BrowserWindow::ChangeBrowserBar(const CLSID& clsid, bool show) {
    if (m_closed)
        return E_UNEXPECTED;
    const auto kind = BandKindOf(clsid);
    // A class registered as no band kind is refused, even when it is only to be hidden.
    if (!kind)
        return E_INVALIDARG;
    ScopedWindowContext scope(m_host.Options().context, Context());
    if (!show) {
        HostedBand* hosted = Find(clsid);
        if (!hosted)
            return S_OK;
        // Hiding a vertical bar closes it. Tool bands and horizontal bars are only hidden with
        // ShowDW(false), and their objects stay for a later show.
        if (*kind == BandKind::VerticalBar) {
            CloseBand(clsid);
        } else if (hosted->shown) {
            hosted->shown = false;
            const ComPtr<IUnknown> object = hosted->object;
            if (const auto band = object.As<IDockingWindow>())
                (void)band->ShowDW(false);
        }
        return S_OK;
    }
    if (*kind == BandKind::VerticalBar) {
        // One vertical bar at a time: showing one closes the other.
        std::vector<CLSID> others;
        // The ids are gathered first because CloseBand changes m_bands and runs band code.
        for (const auto& band : m_bands) {
            if (band.kind == BandKind::VerticalBar && band.clsid != clsid)
                others.push_back(band.clsid);
        }
        for (const auto& other : others)
            CloseBand(other);
    }
    if (!Find(clsid)) {
        if (const HRESULT hr = OpenBand(clsid, *kind); Failed(hr))
            return hr;
    }
    // Looked up again after OpenBand. E_FAIL when the band is no longer in the list.
    HostedBand* hosted = Find(clsid);
    if (!hosted)
        return E_FAIL;
    hosted->shown = true;
    const ComPtr<IUnknown> object = hosted->object;
    if (const auto band = object.As<IDockingWindow>())
        (void)band->ShowDW(true);
    return S_OK;
}

HRESULT BrowserWindow::ActivateBand(const CLSID& clsid) {
    if (m_closed)
        return E_UNEXPECTED;
    HostedBand* hosted = Find(clsid);
    if (!hosted)
        return E_INVALIDARG;
    ScopedWindowContext scope(m_host.Options().context, Context());
    const ComPtr<IUnknown> object = hosted->object;
    // The band that had the focus is deactivated first. Activating the band that already has it
    // only calls UIActivateIO(true) again.
    if (m_focusedBand && *m_focusedBand != clsid) {
        if (HostedBand* previous = Find(*m_focusedBand)) {
            const ComPtr<IUnknown> previousObject = previous->object;
            if (const auto input = previousObject.As<IInputObject>())
                (void)input->UIActivateIO(false, nullptr);
        }
    }
    // The focus is recorded even for a band without IInputObject, which then returns
    // E_NOINTERFACE.
    m_focusedBand = clsid;
    const auto input = object.As<IInputObject>();
    return input ? input->UIActivateIO(true, nullptr) : E_NOINTERFACE;
}

HRESULT BrowserWindow::TranslateBandKey(const MSG& msg) {
    if (m_closed)
        return E_UNEXPECTED;
    HostedBand* hosted = m_focusedBand ? Find(*m_focusedBand) : nullptr;
    // S_FALSE: no band took the key.
    if (!hosted)
        return S_FALSE;
    ScopedWindowContext scope(m_host.Options().context, Context());
    const ComPtr<IUnknown> object = hosted->object;
    const auto input = object.As<IInputObject>();
    HRESULT hr = S_FALSE;
    if (input && input->HasFocusIO() == S_OK)
        hr = input->TranslateAcceleratorIO(&msg);
    // Any answer other than S_OK, including a band that no longer has the focus, deactivates that
    // band and clears the focus. A band that returns S_FALSE for a key therefore loses the focus.
    if (hr != S_OK) {
        if (input)
            (void)input->UIActivateIO(false, nullptr);
        m_focusedBand.reset();
    }
    return hr;
}

HRESULT BrowserWindow::PressCommandButton(const CommandButton& button) {
    if (m_closed)
        return E_UNEXPECTED;
    ScopedWindowContext scope(m_host.Options().context, Context());
    // Button objects are kept by extension key. An object is made on the first press and reused by
    // later presses until Quit.
    auto& [object, site] = m_buttons[button.key];
    if (!object) {
        ComPtr<IUnknown> made;
        if (const HRESULT hr = CoCreateInstance(button.objectClass, nullptr, IUnknown::kIid, made.PutVoid());
            Failed(hr))
            return hr;
        site = MakeCom<BandSite>(m_commandBarWnd, Browser());
        // Unlike a band, a button object need not take a site.
        if (const auto withSite = made.As<IObjectWithSite>()) {
            if (const HRESULT hr = withSite->SetSite(site->Identity()); Failed(hr))
                return hr;
        }
        object = made;
    }
    const ComPtr<IUnknown> keep = object;
    const auto target = keep.As<IOleCommandTarget>();
    if (!target)
        return E_NOINTERFACE;
    // Asks for the status of command 0 in no group. Exec runs only when OLECMDF_ENABLED is set,
    // and S_FALSE is returned otherwise.
    OLECMD command{0, 0};
    if (const HRESULT hr = target->QueryStatus(nullptr, 1, &command, nullptr); Failed(hr))
        return hr;
    if (!(command.cmdf & OLECMDF_ENABLED))
        return S_FALSE;
    return target->Exec(nullptr, 0, 0, nullptr, nullptr);
}

void BrowserWindow::Act(const std::function<void(UserActions&)>& action) {
    if (m_closed)
        return;
    ScopedWindowContext scope(m_host.Options().context, Context());
    action(m_actions);
}

HRESULT BrowserWindow::RunContextMenuEntry(const ContextMenuEntry& entry, Element& target) {
    if (m_closed)
        return E_UNEXPECTED;
    ScopedWindowContext scope(m_host.Options().context, Context());
    return GuardedCall([&] {
        // The entry's page must be a library resource address. Its script names a ProgID and a
        // method, which is called with one argument.
        const auto address = ParseResourceAddress(entry.page);
        if (!address)
            throw ComError(E_INVALIDARG, "the menu entry's page is no library page: " + entry.page);
        const MenuScript script = ParseMenuScript(LoadResource(*address));
        ComPtr<IDispatch> object;
        CheckHr(CreateComObject(script.progId, object), "creating " + script.progId);
        Window* pageWindow = target.OwnerDocument().ParentWindow();
        if (!pageWindow)
            throw ComError(E_UNEXPECTED, "the right-clicked page is gone");
        const DISPID id = GetDispId(object.Get(), script.method);
        // The argument is the window object of the document that holds the clicked element, which
        // is a frame's window when the click was inside a frame.
        DispInvoke(object.Get(), id, DISPATCH_METHOD, {Variant(ComPtr<IUnknown>(WindowObject(*pageWindow)))});
    });
}

void BrowserWindow::Quit() {
    if (m_closed)
        return;
    {
        ScopedWindowContext scope(m_host.Options().context, Context());
        m_busy = false;
        // OnQuit is fired before m_closed is set, because FireEvent does nothing once the window
        // is closed.
        FireEvent(*m_browser, DISPID_ONQUIT, false, {});
        m_closed = true;
        // Bands are closed from the back until none is left, since each CloseBand runs band code.
        while (!m_bands.empty())
            CloseBand(m_bands.back().clsid);
        for (auto& [key, button] : m_buttons) {
            if (const auto withSite = button.first.As<IObjectWithSite>())
                (void)withSite->SetSite(nullptr);
            if (button.second)
                button.second->Detach();
        }
        m_buttons.clear();
    }
    // The page is released, the browser detached, and the host windows destroyed children first,
    // with the frame window last.
    ReleasePage();
    m_browser->Detach();
    for (const HWND wnd : {m_commandBarWnd, m_barAreaWnd, m_bandAreaWnd, m_frameWnd})
        DestroyWindow(wnd);
}

} // namespace ovra
