#pragma once
// The real browser engine under one browser window of a program without a window of its own (the scripted
// run, the tools): the application object (on Qt's offscreen platform unless another is asked for), an
// off-the-record profile and the window's live page, laid out in an offscreen view of a desktop window's size
// (without a view the engine lays the page out zero pixels wide, and what the user would see of it is
// unknown). The page's own dialogs (alert, confirm, prompt) are dismissed at once, since nobody could answer
// them, and named to `dialogNote`. Torn down view and page first, then the profile, then the application.

#include "platform/host/qt/LiveInput.h"
#include "platform/host/qt/LivePage.h"

#include <functional>
#include <memory>
#include <string>

class QApplication;
class QWebEngineProfile;
class QWebEngineView;
class QWebEngineUrlRequestInterceptor;

namespace ovra {

class BrowserWindow;

// What the engine may fetch: anything, or only local files (a saved page read apart from the web).
enum class NetworkAccess { All, LocalFilesOnly };

class WebEngineSession {
public:
    using DialogNote = std::function<void(const std::string& dialog)>;
    explicit WebEngineSession(BrowserWindow& window, NetworkAccess access = NetworkAccess::All,
                              DialogNote dialogNote = {});
    ~WebEngineSession();
    WebEngineSession(const WebEngineSession&) = delete;
    WebEngineSession& operator=(const WebEngineSession&) = delete;

    [[nodiscard]] LivePage& Page() { return *m_page; }
    // The user's input into the view that shows the page.
    [[nodiscard]] UserInput& Input() { return *m_input; }

private:
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<QWebEngineUrlRequestInterceptor> m_interceptor;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<LivePage> m_page;
    std::unique_ptr<QWebEngineView> m_view;
    std::unique_ptr<LiveInput> m_input;
};

} // namespace ovra
