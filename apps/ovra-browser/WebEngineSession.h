#pragma once
// The real browser engine under one browser window of the scripted run: the application object (on Qt's
// offscreen platform unless another is asked for), an off-the-record profile and the window's live page.
// Torn down page first, then the profile, then the application.

#include "platform/host/qt/LivePage.h"

#include <memory>

class QApplication;
class QWebEngineProfile;

namespace ovra {

class BrowserWindow;

class WebEngineSession {
public:
    explicit WebEngineSession(BrowserWindow& window);
    ~WebEngineSession();
    WebEngineSession(const WebEngineSession&) = delete;
    WebEngineSession& operator=(const WebEngineSession&) = delete;

    [[nodiscard]] LivePage& Page() { return *m_page; }

private:
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<LivePage> m_page;
};

} // namespace ovra
