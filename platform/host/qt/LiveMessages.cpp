#include "platform/host/qt/LiveMessages.h"

#include "platform/text/AnsiText.h"

#include <QJsonDocument>

namespace ovra::live {

namespace {

std::string Text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

std::uint32_t Id(const QJsonValue& value)
{
    return static_cast<std::uint32_t>(value.toDouble());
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

std::optional<LiveFieldState> ParseState(const QJsonValue& value)
{
    if (!value.isArray()) return std::nullopt;
    const QJsonArray state = value.toArray();
    return LiveFieldState{Text(state.at(0)), state.at(1).toBool(), state.at(2).toInt(-1)};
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

// A field's visibility as the page-side script reports it in a node's flags or a visibility update: 4 seen,
// 8 hidden from the user; neither for an element it does not report on.
RenderedVisibility VisibilityOf(int flags)
{
    return flags & 4 ? RenderedVisibility::Shown : flags & 8 ? RenderedVisibility::Hidden : RenderedVisibility::Unknown;
}

} // namespace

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

std::vector<LiveFrame> ParseFrames(const QJsonArray& list)
{
    std::vector<LiveFrame> frames;
    for (const QJsonValue& item : list) frames.push_back(ParseFrame(item.toObject()));
    return frames;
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
                               QString::fromStdString(AnsiToPage(change.value))});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace ovra::live
