/*
 * Drives a Qt WebEngine page for a browser window and keeps a PageMirror in step with it. The
 * constructor injects the web channel script into the top frame and the page-side script, with its
 * secret token, into every frame, registers a Bridge that carries the script's channel messages to
 * OnMessage, and starts a flush timer. A main-frame navigation request begins a mirror navigation;
 * loadFinished asks the script for a snapshot that completes it. Later messages feed events,
 * updates and frame loads into the mirror, while a prompt that bears the token delivers a submit
 * or drop synchronously and takes back its frame's changes as the answer. Settled combines the
 * navigating, snapshotting and push-count states.
 */
#include "platform/host/qt/LivePage.h"

#include "LivePageScript.h"
#include "platform/host/qt/LiveMessages.h"
#include "platform/text/AnsiText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <optional>

#include <unistd.h>

namespace ovra {

namespace {

using namespace live;
// The application world keeps the injected scripts' globals apart from the page's own scripts.
constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;
constexpr std::chrono::milliseconds kFlushInterval{50};
// How long a submit or drop waits for the page's earlier messages before it is handled anyway.
constexpr std::chrono::milliseconds kOrderWait{2000};

// Four 32-bit random numbers, each padded to eight hex digits (a3f becomes 00000a3f), make a
// 32-character token that OnPrompt uses to tell the script's prompts from the page's.
QString NewToken() {
    QString token;
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    return token;
}

QWebEngineScript Script(const QString& name, const QString& source, bool everyFrame) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(kWorld);
    // Injected at document creation so the script is in place before the page's own scripts run.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(everyFrame);
    return script;
}

// Runs the event loop for a few milliseconds, while something the engine sends is awaited.
void RunEventsAWhile() {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void PrepareWebEngine() {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine needs shared OpenGL contexts, and this attribute only takes effect before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

class LivePage::EnginePage final : public QWebEnginePage {
public:
    EnginePage(LivePage& owner, QWebEngineProfile& profile) : QWebEnginePage(&profile), m_owner(owner) {}

protected:
    // Only top-frame navigations start a mirror navigation; every request is allowed to go ahead.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame)
            m_owner.OnNavigationRequest(url.toString(QUrl::FullyEncoded).toStdString());
        return true;
    }
    // The token prompt is checked first; a page's own prompt is then dismissed as cancelled
    // (false), or else shown by the engine.
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* answer) override {
        if (m_owner.OnPrompt(message, answer))
            return true;
        if (m_owner.DismissDialog("prompt", message))
            return false;
        return QWebEnginePage::javaScriptPrompt(origin, message, value, answer);
    }
    void javaScriptAlert(const QUrl& origin, const QString& message) override {
        if (!m_owner.DismissDialog("alert", message))
            QWebEnginePage::javaScriptAlert(origin, message);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
        if (m_owner.DismissDialog("confirm", message))
            return false;
        return QWebEnginePage::javaScriptConfirm(origin, message);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    LivePage& m_owner;
};

class LivePage::Bridge final : public QObject {
    Q_OBJECT
public:
    explicit Bridge(LivePage& owner) : m_owner(owner) {}
public slots:
    // Called through the web channel by the page-side script with one JSON message.
    void post(const QString& message) { m_owner.OnMessage(message); }

private:
    LivePage& m_owner;
};

LivePage::LivePage(BrowserWindow& window, QWebEngineProfile& profile, QObject* parent)
    : QObject(parent), m_window(window), m_mirror(window), m_token(NewToken()),
      m_page(std::make_unique<EnginePage>(*this, profile)), m_bridge(std::make_unique<Bridge>(*this)) {
    QFile channelScript(":/qtwebchannel/qwebchannel.js");
    if (!channelScript.open(QIODevice::ReadOnly))
        throw std::runtime_error("Qt WebChannel's qwebchannel.js is missing");
    // The channel script goes into the top frame only; the mirror script goes into every frame
    // with the token put in place of "__TOKEN__".
    m_page->scripts().insert(Script("ovra-channel", QString::fromUtf8(channelScript.readAll()), false));
    m_page->scripts().insert(
        Script("ovra-mirror", QString::fromUtf8(kLivePageScript).replace("__TOKEN__", m_token), true));
    auto* channel = new QWebChannel(this);
    channel->registerObject("mirror", m_bridge.get());
    // The channel is bound to the same world as the scripts, so only they can reach "mirror".
    m_page->setWebChannel(channel, kWorld);
    connect(m_page.get(), &QWebEnginePage::loadFinished, this, [this](bool ok) { OnLoadFinished(ok); });
    auto* flush = new QTimer(this);
    connect(flush, &QTimer::timeout, this, [this] { Flush(); });
    flush->start(kFlushInterval);
    // From here the window routes its navigations to this page; the destructor undoes it first.
    m_window.SetPageEngine(this);
}

LivePage::LivePage(BrowserWindow& window, QObject* parent) : LivePage(window, *new QWebEngineProfile, parent) {
    // The profile made above is handed to m_ownProfile only once the page exists, so it is deleted
    // after the page.
    m_ownProfile.reset(m_page->profile());
}

LivePage::~LivePage() {
    m_window.SetPageEngine(nullptr);
    m_page.reset(); // before the channel and the bridge it calls, and before its profile
    m_ownProfile.reset();
}

QWebEnginePage& LivePage::Page() const {
    return *m_page;
}

// m_navigating is set now so Settled reports false even before the deferred load starts.
void LivePage::Navigate(const std::string& url) {
    // Loaded from the event loop: a navigation asked for inside an event runs after it, as in the host.
    m_navigating = true;
    const QUrl address(QString::fromStdString(AnsiToPage(url)));
    QTimer::singleShot(0, this, [this, address] { m_page->load(address); });
}

void LivePage::OnNavigationRequest(const std::string& url) {
    m_navigating = true;
    // A new navigation clears the previous load's failure.
    m_loadFailed = false;
    m_mirror.BeginNavigation(PageToAnsi(url));
}

void LivePage::OnLoadFinished(bool ok) {
    m_loadFailed = !ok;
    m_snapshotting = true;
    const QString url = m_page->url().toString(QUrl::FullyEncoded);
    // Where the script is absent the empty answer parses to an empty snapshot, handled below.
    m_page->runJavaScript("window.__ovraMirror ? __ovraMirror.snapshot() : ''", kWorld,
                          [this, url, ok](const QVariant& result) {
                              m_snapshotting = false;
                              m_navigating = false;
                              LiveSnapshot snapshot = ParseSnapshot(result.toString());
                              std::vector<LiveFrame>& frames = snapshot.frames;
                              std::string key = std::move(snapshot.documentKey);
                              if (frames.empty() || !ok) {
                                  // A page the script could not run in, or the engine's error page, whose own
                                  // address would replace the one asked for: an empty page at the page's address.
                                  frames.clear();
                                  // A new key per such load ("unmirrored-1", "unmirrored-2") makes
                                  // each one a fresh document, so messages about an older one are
                                  // dropped.
                                  key = "unmirrored-" + std::to_string(++m_unmirrored);
                                  frames.push_back({0, -1, 0, true, {url.toStdString(), {}}});
                              }
                              m_mirror.CompleteNavigation(key, frames);
                              // Changes the add-on made while the navigation completed go out at
                              // once, before PageChanged.
                              Flush();
                              emit PageChanged();
                          });
}

void LivePage::OnMessage(const QString& text) {
    try {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        // The sequence number is taken before the document check, so messages about a page no
        // longer shown still count for WaitReported and OnPrompt's wait.
        m_lastSequence = std::max(m_lastSequence, SequenceNumber(message.value("q")));
        if (message.value("d").toString().toStdString() != m_mirror.DocumentKey())
            return; // about a page no longer shown
        const QString kind = message.value("k").toString();
        if (kind == "e") {
            if (const auto event = ParseEvent(message))
                (void)m_mirror.HandleEvent(*event);
            Flush();
        } else if (kind == "u") {
            const auto updates = ParseUpdates(message.value("u").toArray());
            (void)m_mirror.Update(message.value("f").toInt(-1), updates);
            emit PageChanged();
        } else if (kind == "f") {
            for (const LiveFrame& frame : ParseFrames(message.value("frames").toArray()))
                m_mirror.FrameLoaded(frame);
            Flush();
            emit PageChanged();
        } else if (kind == "k") {
            // "k" reports how many changes the page side could not apply.
            m_mirror.CountSkipped(message.value("n").toInt());
        }
    } catch (const std::exception&) {
        // a message the mirror could not take leaves the model as it was
    }
}

bool LivePage::OnPrompt(const QString& text, QString* answer) {
    const QString prefix = m_token + "\n";
    if (!text.startsWith(prefix))
        return false;
    *answer = "[]";
    try {
        const QJsonObject message = QJsonDocument::fromJson(text.mid(prefix.size()).toUtf8()).object();
        // The page's earlier messages (its last typing, a blur) are taken first.
        const long long before = SequenceNumber(message.value("a"));
        QElapsedTimer waited;
        waited.start();
        // Processing events lets the channel deliver earlier messages; e.g. a prompt with "a": 17
        // waits until a message with "q" of 17 or more is taken, or 2 seconds pass.
        while (m_lastSequence < before && waited.elapsed() < kOrderWait.count())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (message.value("d").toString().toStdString() != m_mirror.DocumentKey())
            return true;
        const int frame = message.value("f").toInt(-1);
        if (const auto event = ParseEvent(message))
            (void)m_mirror.HandleEvent(*event);
        // The prompting frame's changes become the answer, which the script gets before it
        // returns; other frames' changes go by Push.
        for (FrameBatch& batch : m_mirror.TakeBatches()) {
            if (batch.frame == frame)
                *answer = ChangesJson(batch.changes);
            else
                Push(batch.frame, ChangesJson(batch.changes));
        }
    } catch (const std::exception&) {
        // the event is not handled; the page goes on
    }
    return true;
}

void LivePage::DismissDialogs(std::function<void(const std::string& dialog)> note) {
    // Any call, even with an empty `note`, leaves m_dialogNote set, which turns dismissing on.
    m_dialogNote = note ? std::move(note) : [](const std::string&) {};
}

bool LivePage::DismissDialog(const char* kind, const QString& message) {
    if (!m_dialogNote)
        return false;
    // The page's text goes on one line, without the control characters a terminal would act on.
    QString shown = message;
    // E.g. "a\tb\nc" shows as "a b c": tab and newline are control characters.
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    }
    m_dialogNote(std::string(kind) + ": " + shown.toStdString());
    return true;
}

QVariant LivePage::Evaluate(const QString& script, std::chrono::milliseconds timeout) {
    // The answer may come after the time-out, when this call has returned: it lands in a shared slot.
    auto result = std::make_shared<std::optional<QVariant>>();
    m_page->runJavaScript(script, kWorld, [result](const QVariant& value) { *result = value; });
    QElapsedTimer waited;
    waited.start();
    while (!*result && waited.elapsed() < timeout.count())
        RunEventsAWhile();
    return result->value_or(QVariant());
}

bool LivePage::WaitReported(std::chrono::milliseconds timeout) {
    QElapsedTimer waited;
    waited.start();
    // The script's count of messages sent so far; both steps share the one time-out through
    // `waited`.
    const QVariant sent = Evaluate("window.__ovraMirror ? __ovraMirror.sent() : 0", timeout);
    const long long until = static_cast<long long>(sent.toDouble());
    while (m_lastSequence < until && waited.elapsed() < timeout.count())
        RunEventsAWhile();
    return m_lastSequence >= until;
}

void LivePage::Flush() {
    for (const FrameBatch& batch : m_mirror.TakeBatches())
        Push(batch.frame, ChangesJson(batch.changes));
}

void LivePage::Push(int frame, const QString& changes) {
    // Counts script calls in flight; Settled stays false until each callback has run.
    ++m_pushes;
    // The document's key goes as a JSON text: the page side compares it with its own.
    const QString document = QString::fromUtf8(
        QJsonDocument(QJsonArray{QString::fromStdString(m_mirror.DocumentKey())}).toJson(QJsonDocument::Compact));
    const QString call =
        QString("__ovraMirror.apply(%1, %2, %3)").arg(document.mid(1).chopped(1)).arg(frame).arg(changes);
    // The callback's result is the number of changes the page side skipped.
    m_page->runJavaScript(call, kWorld, [this](const QVariant& skipped) {
        --m_pushes;
        m_mirror.CountSkipped(skipped.toInt());
    });
}

bool LivePage::Settled() const {
    return !m_navigating && !m_snapshotting && m_pushes == 0;
}

bool LivePage::WaitSettled(std::chrono::milliseconds timeout) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeout.count()) {
        // Flushing each round pushes changes the add-on makes meanwhile, so they are counted
        // before Settled is asked.
        Flush();
        if (Settled())
            return true;
        RunEventsAWhile();
    }
    return Settled();
}

} // namespace ovra

#include "LivePage.moc"
