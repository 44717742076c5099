#pragma once
// A browser window's pages shown by Qt WebEngine, mirrored into the window's page model (PageMirror).
//
// A page-side script runs in an isolated script world in every frame; it writes the page down as a node
// list once the page has loaded, reports later changes and the user's field events over a web channel, and
// reports a submit, a drop or a right click over a synchronous prompt guarded by a secret token, so that the
// add-on handles them before the browser goes on (before a submit starts the next page, before the context
// menu shows). What the add-on changed
// goes back as one script call per frame. Only frames of the top page's origin are mirrored: a frame of
// another origin shows an empty page in the model and is never filled.
//
// This is the only code that includes Qt WebEngine.

#include "platform/host/BrowserWindow.h"
#include "platform/host/PageMirror.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QWebEnginePage;
class QWebEngineProfile;

namespace ovra {

// Run before the application object is made: Qt WebEngine's process set-up. The engine's sandbox is turned
// off only when the program runs as root, where it cannot work.
void PrepareWebEngine();

class LivePage : public QObject, public PageEngine {
    Q_OBJECT
public:
    // The page lives in `profile`, which must outlive it. The window's navigations go to the engine.
    LivePage(BrowserWindow& window, QWebEngineProfile& profile, QObject* parent = nullptr);
    // The page lives in an off-the-record profile of its own, let go after the page.
    explicit LivePage(BrowserWindow& window, QObject* parent = nullptr);
    ~LivePage() override;

    [[nodiscard]] QWebEnginePage& Page() const;
    [[nodiscard]] PageMirror& Mirror() { return m_mirror; }

    void Navigate(const std::string& url) override;
    // Sends what the add-on changed to the page now (a timer does it too, for changes made by the add-on's
    // own windows).
    void Flush();
    // No load, snapshot or change push is under way.
    [[nodiscard]] bool Settled() const;
    // Runs the event loop until the page has loaded and every change is applied; false on time-out.
    bool WaitSettled(std::chrono::milliseconds timeout);
    // The last load ended in an error page.
    [[nodiscard]] bool LoadFailed() const { return m_loadFailed; }

    // Where nobody can answer a page's alert, confirm or prompt (a run without a window), each is dismissed at
    // once, as a user who closes it, and `note` is told which dialog it was ("alert: text"). Without this the
    // engine shows them to the user.
    void DismissDialogs(std::function<void(const std::string& dialog)> note);

    // Runs a script in the page-side script's world and answers its result; an invalid QVariant after the
    // time-out.
    QVariant Evaluate(const QString& script, std::chrono::milliseconds timeout);
    // Runs the event loop until every message the page side has sent so far has been handled.
    bool WaitReported(std::chrono::milliseconds timeout);

signals:
    // The model was built anew or changed.
    void PageChanged();

private:
    class EnginePage;
    class Bridge;
    friend class EnginePage;
    friend class Bridge;

    void OnNavigationRequest(const std::string& url);
    void OnLoadFinished(bool ok);
    void OnMessage(const QString& text);
    // A prompt of the page-side script: the submit or drop it carries, answered with the frame's changes.
    bool OnPrompt(const QString& text, QString* answer);
    // A dialog of the page's own: true when it was dismissed.
    bool DismissDialog(const char* kind, const QString& message);
    void Push(int frame, const QString& changes);

    BrowserWindow& m_window;
    std::unique_ptr<QWebEngineProfile> m_ownProfile;
    PageMirror m_mirror;
    QString m_token;
    std::unique_ptr<EnginePage> m_page;
    std::unique_ptr<Bridge> m_bridge;
    bool m_navigating = false;
    bool m_snapshotting = false;
    bool m_loadFailed = false;
    int m_pushes = 0;
    long long m_lastSequence = 0;
    long m_unmirrored = 0;                                // loads the page-side script could not write down
    std::function<void(const std::string&)> m_dialogNote; // set: dialogs are dismissed
};

} // namespace ovra
