// The module side of LiveEngine.h: the live page (and, for a run without a window, the engine's session)
// behind the interfaces the program reaches it by.
#include "platform/host/qt/LiveEngine.h"

#include "platform/host/qt/LivePage.h"
#include "platform/host/qt/LivePageView.h"
#include "platform/host/qt/WebEngineSession.h"

namespace ovra {

namespace {

// The interface's calls on a live page that a subclass owns, with or without a session around it.
template <class Interface> class LivePageEngine : public Interface {
public:
    // Every call is passed on to the LivePage. The base holds only a reference, and each subclass
    // owns the page in its own way.
    PageMirror& Mirror() override { return m_page.Mirror(); }
    void Flush() override { m_page.Flush(); }
    bool Settled() const override { return m_page.Settled(); }
    bool WaitSettled(std::chrono::milliseconds timeout) override { return m_page.WaitSettled(timeout); }
    bool LoadFailed() const override { return m_page.LoadFailed(); }
    void OnPageChanged(std::function<void()> changed) override {
        // With the page as the connection's context object, Qt breaks the connection when the page
        // is destroyed, so `changed` never runs after that.
        QObject::connect(&m_page, &LivePage::PageChanged, &m_page, std::move(changed));
    }
    QWidget* CreateView(std::function<void(const QPoint& globalPosition)> contextMenu) override {
        return CreateLivePageView(m_page, std::move(contextMenu));
    }
    bool SavePicture(const std::string& file, int width, int height) override {
        return SaveLivePagePicture(m_page, file, width, height);
    }

protected:
    explicit LivePageEngine(LivePage& page) : m_page(page) {}

private:
    LivePage& m_page;
};

class WindowPageEngine final : public LivePageEngine<LiveEngine> {
public:
    // The base is built first, so *page is taken while the unique_ptr still holds the page; only
    // then is the pointer moved into m_page.
    explicit WindowPageEngine(std::unique_ptr<LivePage> page) : LivePageEngine(*page), m_page(std::move(page)) {}

private:
    std::unique_ptr<LivePage> m_page;
};

class SessionEngine final : public LivePageEngine<LiveSession> {
public:
    // session->Page() is read before the member initializer moves the session away. The page then
    // lives exactly as long as the session does.
    explicit SessionEngine(std::unique_ptr<WebEngineSession> session)
        : LivePageEngine(session->Page()), m_session(std::move(session)) {}
    UserInput& Input() override { return m_session->Input(); }

private:
    std::unique_ptr<WebEngineSession> m_session;
};

class Module final : public WebEngineModule {
public:
    void PrepareWindow() override { PrepareWebEngine(); }
    std::unique_ptr<LiveEngine> OpenWindowPage(BrowserWindow& window) override {
        return std::make_unique<WindowPageEngine>(std::make_unique<LivePage>(window));
    }
    std::unique_ptr<LiveSession> OpenSession(BrowserWindow& window,
                                             std::function<void(const std::string& dialog)> dialogNote) override {
        // Every session page is opened with NetworkAccess::All, and dialogNote is handed on to the
        // session unchanged.
        return std::make_unique<SessionEngine>(
            std::make_unique<WebEngineSession>(window, NetworkAccess::All, std::move(dialogNote)));
    }
};

} // namespace

} // namespace ovra

extern "C" ovra::WebEngineModule& OvraWebEngineModule() {
    // A function-local static is built on the first call, in a thread-safe way, and lives until
    // the program exits. WebEngine() therefore keeps the same reference for the life of the
    // process.
    static ovra::Module module;
    return module;
}
