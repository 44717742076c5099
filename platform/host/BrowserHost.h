#pragma once
// The browser host of a process: all its browser windows, run on the thread that made the host (the UI
// thread), the queue of navigations they were asked for, and the automation class by which a program starts
// a hidden browser ("InternetExplorer.Application").

#include "platform/host/BrowserWindow.h"
#include "platform/host/HttpFetch.h"
#include "platform/host/WindowContextHooks.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ovra {

struct HostOptions {
    HttpLimits limits;         // for pages and frames
    bool openToolBands = true; // a new window creates and shows the tool bands of the toolbar list
    WindowContextHooks context;
    // Called when work is queued, so that an event loop can call ProcessPending soon.
    std::function<void()> wake;
    // False while no navigation may run: a call into the add-on is under way and runs a loop of its own (a
    // modal dialog), and the page must not change under it. Queued navigations then wait. Empty: always.
    std::function<bool()> mayNavigate;
    // Called after a window's bands or bars were opened, shown, hidden or closed, by the host or by the
    // add-on, so that a window on screen can lay out its areas anew.
    std::function<void(BrowserWindow&)> bandsChanged;
};

class BrowserHost {
public:
    explicit BrowserHost(HostOptions options = {});
    // Quits every open window and withdraws the automation class.
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    [[nodiscard]] const HostOptions& Options() const { return m_options; }

    // A new browser window showing nothing yet; a hidden one for automation.
    BrowserWindow& OpenWindow(bool visible = true);
    [[nodiscard]] std::vector<BrowserWindow*> Windows() const;
    // The window whose browser object (or one of its frames') is `browser`; null for any other object.
    [[nodiscard]] BrowserWindow* WindowOf(IUnknown* browser) const;

    // Offers the automation class of this process: each object made is the browser of a new hidden window
    // that shows about:blank.
    void RegisterAutomationBrowser();

    // Queues a navigation of `window`.
    void QueueNavigation(BrowserWindow& window, std::string url);
    // Runs one queued navigation; false when none was queued or none may run now (mayNavigate).
    bool ProcessPending();
    [[nodiscard]] bool HasPending() const { return !m_pending.empty(); }
    // Runs queued navigations until none is left (those queued meanwhile included).
    void RunUntilIdle();

private:
    struct Pending {
        BrowserWindow* window;
        std::string url;
    };

    HostOptions m_options;
    std::vector<std::unique_ptr<BrowserWindow>> m_windows;
    std::deque<Pending> m_pending;
    uint32_t m_automationCookie = 0;
};

} // namespace ovra
