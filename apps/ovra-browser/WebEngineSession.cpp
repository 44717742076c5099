/*
 * Constructs the application, profile and page in dependency order from one window;
 * PrepareWebEngine runs before the application object exists.
 */
#include "apps/ovra-browser/WebEngineSession.h"

#include <QApplication>
#include <QWebEngineProfile>

namespace ovra {

namespace {

// Qt requires argc and argv to stay valid for the application's lifetime, so they live at
// namespace scope, not on the stack.
int g_argc = 1;
char g_name[] = "ovra-browser";
char* g_argv[] = {g_name, nullptr};

} // namespace

WebEngineSession::WebEngineSession(BrowserWindow& window)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWebEngine();
    m_app = std::make_unique<QApplication>(g_argc, g_argv);
    m_profile = std::make_unique<QWebEngineProfile>();
    m_page = std::make_unique<LivePage>(window, *m_profile);
}

WebEngineSession::~WebEngineSession()
{
    m_page.reset();
    m_profile.reset();
    m_app.reset();
}

} // namespace ovra
