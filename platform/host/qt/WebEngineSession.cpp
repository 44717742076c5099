/*
 * Builds one offscreen browser session in dependency order: platform choice and application, a
 * profile that may block all but local schemes, the page, the view that lays it out, and the input
 * bound to both; the destructor unwinds them in reverse.
 */
#include "platform/host/qt/WebEngineSession.h"

#include <QApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace ovra {

namespace {

// QApplication keeps references to argc and argv for its whole life, so they live at namespace
// scope.
int g_argc = 1;
char g_name[] = "ovra-browser";
char* g_argv[] = {g_name, nullptr};

class LocalFilesOnly final : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& request) override {
        const QString scheme = request.requestUrl().scheme();
        request.block(scheme != "file" && scheme != "data" && scheme != "qrc");
    }
};

} // namespace

WebEngineSession::WebEngineSession(BrowserWindow& window, NetworkAccess access, DialogNote dialogNote) {
    // This is read when QApplication is built, so it is set first; a platform already chosen is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWebEngine();
    m_app = std::make_unique<QApplication>(g_argc, g_argv);
    m_profile = std::make_unique<QWebEngineProfile>();
    if (access == NetworkAccess::LocalFilesOnly) {
        m_interceptor = std::make_unique<LocalFilesOnly>();
        m_profile->setUrlRequestInterceptor(m_interceptor.get());
    }
    m_page = std::make_unique<LivePage>(window, *m_profile);
    m_page->DismissDialogs(std::move(dialogNote));
    m_view = std::make_unique<QWebEngineView>();
    // A right click reaches the page; no menu of the view's own opens where nobody could close it.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setPage(&m_page->Page());
    m_view->resize(1280, 1024);
    m_view->show();
    m_input = std::make_unique<LiveInput>(*m_page, *m_view);
}

WebEngineSession::~WebEngineSession() {
    m_input.reset();
    // The view lets go of the page before either is destroyed.
    if (m_view)
        m_view->setPage(nullptr);
    m_view.reset();
    m_page.reset();
    m_profile.reset();
    m_interceptor.reset();
    m_app.reset();
}

} // namespace ovra
