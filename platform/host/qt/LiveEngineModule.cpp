// The module side of LiveEngine.h: the live page (and, for a run without a window, the engine's session)
// behind the interfaces the program reaches it by.
#include "platform/host/qt/LiveEngine.h"

#include "platform/host/qt/LivePage.h"
#include "platform/host/qt/LivePageView.h"
#include "platform/host/qt/WebEngineSession.h"

namespace ovra {

namespace {

class LivePageEngine final : public LiveEngine {
public:
    explicit LivePageEngine(std::unique_ptr<LivePage> page) : m_ownPage(std::move(page)), m_page(*m_ownPage) {}
    explicit LivePageEngine(std::unique_ptr<WebEngineSession> session)
        : m_session(std::move(session)), m_page(m_session->Page()) {}

    PageMirror& Mirror() override { return m_page.Mirror(); }
    void Flush() override { m_page.Flush(); }
    bool Settled() const override { return m_page.Settled(); }
    bool WaitSettled(std::chrono::milliseconds timeout) override { return m_page.WaitSettled(timeout); }
    bool LoadFailed() const override { return m_page.LoadFailed(); }
    void OnPageChanged(std::function<void()> changed) override {
        QObject::connect(&m_page, &LivePage::PageChanged, &m_page, std::move(changed));
    }
    QWidget* CreateView(std::function<void(const QPoint& globalPosition)> contextMenu) override {
        return CreateLivePageView(m_page, std::move(contextMenu));
    }
    bool SavePicture(const std::string& file, int width, int height) override {
        return SaveLivePagePicture(m_page, file, width, height);
    }

private:
    std::unique_ptr<WebEngineSession> m_session;
    std::unique_ptr<LivePage> m_ownPage;
    LivePage& m_page;
};

class Module final : public WebEngineModule {
public:
    void PrepareWindow() override { PrepareWebEngine(); }
    std::unique_ptr<LiveEngine> OpenWindowPage(BrowserWindow& window) override {
        return std::make_unique<LivePageEngine>(std::make_unique<LivePage>(window));
    }
    std::unique_ptr<LiveEngine> OpenSession(BrowserWindow& window) override {
        return std::make_unique<LivePageEngine>(std::make_unique<WebEngineSession>(window));
    }
};

} // namespace

} // namespace ovra

extern "C" ovra::WebEngineModule& OvraWebEngineModule() {
    static ovra::Module module;
    return module;
}
