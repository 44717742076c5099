/*
 * Owns every BrowserWindow for the host's lifetime, closed ones included, and a first-in,
 * first-out queue of navigations that windows without an engine place on it. ProcessPending runs
 * the oldest navigation when mayNavigate allows. RegisterAutomationBrowser publishes a class
 * factory whose objects are the browsers of new hidden windows. The destructor withdraws that
 * registration and then quits each window.
 */
#include "platform/host/BrowserHost.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComActivation.h"

namespace ovra {

BrowserHost::BrowserHost(HostOptions options) : m_options(std::move(options)) {}

BrowserHost::~BrowserHost() {
    if (m_automationCookie)
        (void)CoRevokeClassObject(m_automationCookie);
    // Closed windows stay in the list, and Quit returns at once for them.
    for (auto& window : m_windows)
        window->Quit();
}

BrowserWindow& BrowserHost::OpenWindow(bool visible) {
    // Windows are held by unique_ptr, so the returned reference stays valid as the vector grows.
    BrowserWindow& window = *m_windows.emplace_back(std::make_unique<BrowserWindow>(*this, visible));
    if (m_options.openToolBands)
        window.OpenToolBands();
    return window;
}

std::vector<BrowserWindow*> BrowserHost::Windows() const {
    std::vector<BrowserWindow*> windows;
    for (const auto& window : m_windows) {
        if (!window->Closed())
            windows.push_back(window.get());
    }
    return windows;
}

BrowserWindow* BrowserHost::WindowOf(IUnknown* browser) const {
    for (const auto& window : m_windows) {
        if (window->Owns(browser))
            return window.get();
    }
    return nullptr;
}

void BrowserHost::RegisterAutomationBrowser() {
    // A second call keeps the first registration.
    if (m_automationCookie)
        return;
    auto factory = MakeCom<ClassFactory>([this] {
        // Handed out with an empty page loaded, ready to be written to.
        BrowserWindow& window = OpenWindow(false);
        window.RunNavigation("about:blank");
        return IdentityOf(window.Browser().Get());
    });
    m_automationCookie =
        CoRegisterClassObject(CLSID_InternetExplorer, ComPtr<IClassFactory>(factory), kAutomationBrowserProgId);
}

void BrowserHost::QueueNavigation(BrowserWindow& window, std::string url) {
    m_pending.push_back({&window, std::move(url)});
    if (m_options.wake)
        m_options.wake();
}

bool BrowserHost::ProcessPending() {
    if (m_pending.empty())
        return false;
    if (m_options.mayNavigate && !m_options.mayNavigate())
        return false;
    // The entry is popped before it runs. A navigation queued while it runs goes to the back and
    // waits for a later call.
    const Pending next = std::move(m_pending.front());
    m_pending.pop_front();
    next.window->RunNavigation(next.url);
    return true;
}

void BrowserHost::RunUntilIdle() {
    // Stops when the queue is empty or when mayNavigate refuses, so navigations may still be
    // queued afterwards.
    while (ProcessPending()) {
    }
}

} // namespace ovra
