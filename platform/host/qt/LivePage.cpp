#include "platform/host/qt/LivePage.h"

#include "LivePageScript.h"
#include "platform/dom/PageTypes.h"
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

#include <unistd.h>

namespace ovra {

namespace {

constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;
constexpr std::chrono::milliseconds kFlushInterval{50};
// How long a submit or drop waits for the page's earlier messages before it is handled anyway.
constexpr std::chrono::milliseconds kOrderWait{2000};

std::string Text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

std::uint32_t Id(const QJsonValue& value)
{
    return static_cast<std::uint32_t>(value.toDouble());
}

// A field's visibility as the page-side script reports it in a node's flags or a visibility update: 4 seen,
// 8 hidden from the user; neither for an element it does not report on.
RenderedVisibility VisibilityOf(int flags)
{
    return flags & 4 ? RenderedVisibility::Shown : flags & 8 ? RenderedVisibility::Hidden : RenderedVisibility::Unknown;
}

// The page-side script's flat node list (see describeOne in LivePage.js). A list cut short ends the nodes.
std::vector<SnapshotNode> ParseNodes(const QJsonArray& list)
{
    std::vector<SnapshotNode> nodes;
    const qsizetype size = list.size();
    for (qsizetype i = 0; i + 3 < size;) {
        SnapshotNode node;
        const int kind = list.at(i).toInt();
        node.id = Id(list.at(i + 1));
        node.parent = Id(list.at(i + 2));
        if (kind != 0) {
            node.kind = kind == 1 ? SnapshotNode::Kind::Text : SnapshotNode::Kind::Comment;
            node.text = Text(list.at(i + 3));
            i += 4;
        } else {
            node.tag = Text(list.at(i + 3));
            const qsizetype attributes = i + 4 < size ? list.at(i + 4).toInt() : 0;
            i += 5;
            if (attributes < 0 || i + 2 * attributes + 3 > size) break;
            node.attributes.reserve(static_cast<size_t>(attributes));
            for (qsizetype a = 0; a < attributes; ++a, i += 2)
                node.attributes.emplace_back(Text(list.at(i)), Text(list.at(i + 1)));
            node.value = Text(list.at(i));
            const int flags = list.at(i + 1).toInt();
            node.checked = flags & 1;
            node.selected = flags & 2;
            node.visibility = VisibilityOf(flags);
            node.form = Id(list.at(i + 2));
            i += 3;
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

LiveFrame ParseFrame(const QJsonObject& object)
{
    LiveFrame frame;
    frame.key = object.value("key").toInt();
    frame.parentKey = object.value("parent").toInt(-1);
    frame.frameElement = Id(object.value("element"));
    frame.readable = object.value("readable").toBool();
    frame.page.url = Text(object.value("url"));
    frame.page.nodes = ParseNodes(object.value("nodes").toArray());
    return frame;
}

std::vector<LiveFrame> ParseFrames(const QJsonArray& list)
{
    std::vector<LiveFrame> frames;
    for (const QJsonValue& item : list) frames.push_back(ParseFrame(item.toObject()));
    return frames;
}

std::optional<LiveFieldState> ParseState(const QJsonValue& value)
{
    if (!value.isArray()) return std::nullopt;
    const QJsonArray state = value.toArray();
    return LiveFieldState{Text(state.at(0)), state.at(1).toBool(), state.at(2).toInt(-1)};
}

std::vector<PageUpdate> ParseUpdates(const QJsonArray& list)
{
    std::vector<PageUpdate> updates;
    for (const QJsonValue& item : list) {
        const QJsonArray fields = item.toArray();
        const QString kind = fields.at(0).toString();
        PageUpdate update;
        update.node = Id(fields.at(1));
        if (kind == "i") {
            update.kind = PageUpdate::Kind::Insert;
            update.before = Id(fields.at(2));
            update.nodes = ParseNodes(fields.at(3).toArray());
        } else if (kind == "r") {
            update.kind = PageUpdate::Kind::Remove;
        } else if (kind == "a" || kind == "d") {
            update.kind = kind == "a" ? PageUpdate::Kind::Attribute : PageUpdate::Kind::RemoveAttribute;
            update.name = Text(fields.at(2));
            update.value = Text(fields.at(3));
        } else if (kind == "t") {
            update.kind = PageUpdate::Kind::Text;
            update.value = Text(fields.at(2));
        } else if (kind == "s") {
            update.kind = PageUpdate::Kind::State;
            update.value = Text(fields.at(2));
            update.checked = fields.at(3).toBool();
            update.selected = fields.at(4).toBool();
        } else if (kind == "v") {
            update.kind = PageUpdate::Kind::Visibility;
            update.visibility = VisibilityOf(fields.at(2).toInt());
        } else {
            continue;
        }
        updates.push_back(std::move(update));
    }
    return updates;
}

// The page's event names; an empty optional for the events that only carry a field's new state.
std::optional<std::optional<PageEventType>> EventTypeOf(const QString& name)
{
    static const std::pair<const char*, std::optional<PageEventType>> kTypes[] = {
        {"focus", PageEventType::Focus},   {"blur", PageEventType::Blur},     {"keyup", PageEventType::KeyUp},
        {"cut", PageEventType::Cut},       {"paste", PageEventType::Paste},   {"drop", PageEventType::Drop},
        {"submit", PageEventType::Submit}, {"contextmenu", PageEventType::ContextMenu},
        {"input", std::nullopt},           {"change", std::nullopt},
    };
    for (const auto& [text, type] : kTypes) {
        if (name == QLatin1String(text)) return type;
    }
    return std::nullopt;
}

std::optional<LivePageEvent> ParseEvent(const QJsonObject& message)
{
    const auto type = EventTypeOf(message.value("t").toString());
    if (!type) return std::nullopt;
    LivePageEvent event;
    event.frame = message.value("f").toInt(-1);
    event.node = Id(message.value("n"));
    event.type = *type;
    event.state = ParseState(message.value("s"));
    for (const QJsonValue& field : message.value("fl").toArray()) {
        const QJsonArray pair = field.toArray();
        if (auto state = ParseState(pair.at(1)))
            event.fields.emplace_back(Id(pair.at(0)), std::move(*state));
    }
    if (message.contains("x")) event.dropText = Text(message.value("x"));
    return event;
}

QString ChangesJson(const std::vector<PageChange>& changes)
{
    QJsonArray list;
    for (const PageChange& change : changes) {
        list.append(QJsonArray{static_cast<double>(change.nodeId), QString::fromStdString(change.property),
                               QString::fromStdString(AnsiToUtf8(change.value))});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QString NewToken()
{
    QString token;
    for (int i = 0; i < 4; ++i) token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    return token;
}

QWebEngineScript Script(const QString& name, const QString& source, bool everyFrame)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(kWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(everyFrame);
    return script;
}

} // namespace

void PrepareWebEngine()
{
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

class LivePage::EnginePage final : public QWebEnginePage {
public:
    EnginePage(LivePage& owner, QWebEngineProfile& profile) : QWebEnginePage(&profile), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame) m_owner.OnNavigationRequest(url.toString(QUrl::FullyEncoded).toStdString());
        return true;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* answer) override
    {
        if (m_owner.OnPrompt(message, answer)) return true;
        return QWebEnginePage::javaScriptPrompt(origin, message, value, answer);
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
    void post(const QString& message) { m_owner.OnMessage(message); }

private:
    LivePage& m_owner;
};

LivePage::LivePage(BrowserWindow& window, QWebEngineProfile& profile, QObject* parent)
    : QObject(parent), m_window(window), m_mirror(window), m_token(NewToken()),
      m_page(std::make_unique<EnginePage>(*this, profile)), m_bridge(std::make_unique<Bridge>(*this))
{
    QFile channelScript(":/qtwebchannel/qwebchannel.js");
    if (!channelScript.open(QIODevice::ReadOnly)) throw std::runtime_error("Qt WebChannel's qwebchannel.js is missing");
    m_page->scripts().insert(Script("ovra-channel", QString::fromUtf8(channelScript.readAll()), false));
    m_page->scripts().insert(
        Script("ovra-mirror", QString::fromUtf8(kLivePageScript).replace("__TOKEN__", m_token), true));
    auto* channel = new QWebChannel(this);
    channel->registerObject("mirror", m_bridge.get());
    m_page->setWebChannel(channel, kWorld);
    connect(m_page.get(), &QWebEnginePage::loadFinished, this, [this](bool ok) { OnLoadFinished(ok); });
    auto* flush = new QTimer(this);
    connect(flush, &QTimer::timeout, this, [this] { Flush(); });
    flush->start(kFlushInterval);
    m_window.SetPageEngine(this);
}

LivePage::LivePage(BrowserWindow& window, QObject* parent)
    : LivePage(window, *new QWebEngineProfile, parent)
{
    m_ownProfile.reset(m_page->profile());
}

LivePage::~LivePage()
{
    m_window.SetPageEngine(nullptr);
    m_page.reset(); // before the channel and the bridge it calls, and before its profile
    m_ownProfile.reset();
}

QWebEnginePage& LivePage::Page() const
{
    return *m_page;
}

void LivePage::Navigate(const std::string& url)
{
    // Loaded from the event loop: a navigation asked for inside an event runs after it, as in the host.
    m_navigating = true;
    const QUrl address(QString::fromStdString(AnsiToUtf8(url)));
    QTimer::singleShot(0, this, [this, address] { m_page->load(address); });
}

void LivePage::OnNavigationRequest(const std::string& url)
{
    m_navigating = true;
    m_loadFailed = false;
    m_mirror.BeginNavigation(Utf8ToAnsi(url));
}

void LivePage::OnLoadFinished(bool ok)
{
    m_loadFailed = !ok;
    m_snapshotting = true;
    const QString url = m_page->url().toString(QUrl::FullyEncoded);
    m_page->runJavaScript("window.__ovraMirror ? __ovraMirror.snapshot() : ''", kWorld,
                          [this, url](const QVariant& result) {
                              m_snapshotting = false;
                              m_navigating = false;
                              const QJsonObject snapshot = QJsonDocument::fromJson(result.toString().toUtf8()).object();
                              std::vector<LiveFrame> frames = ParseFrames(snapshot.value("frames").toArray());
                              std::string key = Text(snapshot.value("doc"));
                              if (frames.empty()) {
                                  // A page the script could not run in (an error page): an empty page at its address.
                                  key = "unmirrored-" + std::to_string(++m_unmirrored);
                                  frames.push_back({0, -1, 0, true, {url.toStdString(), {}}});
                              }
                              m_mirror.CompleteNavigation(key, frames);
                              Flush();
                              emit PageChanged();
                          });
}

void LivePage::OnMessage(const QString& text)
{
    try {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        m_lastSequence = std::max(m_lastSequence, static_cast<long long>(message.value("q").toDouble()));
        if (Text(message.value("d")) != m_mirror.DocumentKey()) return; // about a page no longer shown
        const QString kind = message.value("k").toString();
        if (kind == "e") {
            if (const auto event = ParseEvent(message)) (void)m_mirror.HandleEvent(*event);
            Flush();
        } else if (kind == "u") {
            const auto updates = ParseUpdates(message.value("u").toArray());
            (void)m_mirror.Update(message.value("f").toInt(-1), updates);
            emit PageChanged();
        } else if (kind == "f") {
            for (const LiveFrame& frame : ParseFrames(message.value("frames").toArray())) m_mirror.FrameLoaded(frame);
            Flush();
            emit PageChanged();
        } else if (kind == "k") {
            m_mirror.CountSkipped(message.value("n").toInt());
        }
    } catch (const std::exception&) {
        // a message the mirror could not take leaves the model as it was
    }
}

bool LivePage::OnPrompt(const QString& text, QString* answer)
{
    const QString prefix = m_token + "\n";
    if (!text.startsWith(prefix)) return false;
    *answer = "[]";
    try {
        const QJsonObject message = QJsonDocument::fromJson(text.mid(prefix.size()).toUtf8()).object();
        // The page's earlier messages (its last typing, a blur) are taken first.
        const auto before = static_cast<long long>(message.value("a").toDouble());
        QElapsedTimer waited;
        waited.start();
        while (m_lastSequence < before && waited.elapsed() < kOrderWait.count())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Text(message.value("d")) != m_mirror.DocumentKey()) return true;
        const int frame = message.value("f").toInt(-1);
        if (const auto event = ParseEvent(message)) (void)m_mirror.HandleEvent(*event);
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

void LivePage::Flush()
{
    for (const FrameBatch& batch : m_mirror.TakeBatches()) Push(batch.frame, ChangesJson(batch.changes));
}

void LivePage::Push(int frame, const QString& changes)
{
    ++m_pushes;
    // The document's key goes as a JSON text: the page side compares it with its own.
    const QString document = QString::fromUtf8(
        QJsonDocument(QJsonArray{QString::fromStdString(m_mirror.DocumentKey())}).toJson(QJsonDocument::Compact));
    const QString call =
        QString("__ovraMirror.apply(%1, %2, %3)").arg(document.mid(1).chopped(1)).arg(frame).arg(changes);
    m_page->runJavaScript(call, kWorld, [this](const QVariant& skipped) {
        --m_pushes;
        m_mirror.CountSkipped(skipped.toInt());
    });
}

bool LivePage::Settled() const
{
    return !m_navigating && !m_snapshotting && m_pushes == 0;
}

bool LivePage::WaitSettled(std::chrono::milliseconds timeout)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeout.count()) {
        Flush();
        if (Settled()) return true;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return Settled();
}

} // namespace ovra

#include "LivePage.moc"
