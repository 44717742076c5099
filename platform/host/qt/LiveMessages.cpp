/*
 * Reads the page-side script's JSON messages into the mirror's types (frames, nodes, updates,
 * field events, sequence numbers) and writes the add-on's changes back as one compact JSON array.
 * Node lists reach one decoder, NodesOf, from two sources: JsonArrayList wraps an array that Qt
 * has already parsed, and TokenList records the tokens of a one-pass JsonReader. ParseSnapshot
 * takes the one-pass path for a whole page, while updates, frame loads and events go through
 * QJsonValue. Numbers out of range read as 0 or -1 instead of wrapping, and a list cut short ends
 * the nodes read from it.
 */
#include "platform/host/qt/LiveMessages.h"

#include "platform/host/qt/JsonReader.h"
#include "platform/text/AnsiText.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace ovra::live {

namespace {

std::string Text(const QJsonValue& value) {
    return value.toString().toStdString();
}

// A node id as the page side numbers nodes: a whole number from 1 up to uint32's largest; anything else names
// no node (0), never a node that the number would wrap or be cut to.
std::uint32_t IdOf(double number) {
    // NaN fails every comparison here, so it reads as 0 too; e.g. 3.0 gives 3, while 3.5, 0, -2
    // and 2^32 give 0.
    const bool inRange =
        number >= 1 && number <= std::numeric_limits<std::uint32_t>::max() && number == std::trunc(number);
    return inRange ? static_cast<std::uint32_t>(number) : 0;
}

std::uint32_t Id(const QJsonValue& value) {
    return IdOf(value.toDouble());
}

// The defaults match ReadFrame's: a missing key reads as 0, a missing parent as -1, a missing
// readable as false, and missing ids as 0.
LiveFrame ParseFrame(const QJsonObject& object) {
    LiveFrame frame;
    frame.key = object.value("key").toInt();
    frame.parentKey = object.value("parent").toInt(-1);
    frame.frameElement = Id(object.value("element"));
    frame.readable = object.value("readable").toBool();
    frame.page.url = Text(object.value("url"));
    frame.page.nodes = ParseNodes(object.value("nodes").toArray());
    frame.focused = Id(object.value("focus"));
    return frame;
}

std::optional<LiveFieldState> ParseState(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray state = value.toArray();
    // QJsonArray::at answers an undefined value past the end, so a short array reads as empty
    // text, false and -1 instead of failing.
    return LiveFieldState{Text(state.at(0)), state.at(1).toBool(), state.at(2).toInt(-1)};
}

// The page's event names; an empty optional for the events that only carry a field's new state.
std::optional<std::optional<PageEventType>> EventTypeOf(const QString& name) {
    // Two levels of optional: an empty outer one rejects an unknown name, so "scroll" gives
    // nullopt and ParseEvent drops the message, while "input" gives an optional holding nullopt,
    // an event that only carries state.
    static const std::pair<const char*, std::optional<PageEventType>> kTypes[] = {
        {"focus", PageEventType::Focus},   {"blur", PageEventType::Blur},
        {"keyup", PageEventType::KeyUp},   {"cut", PageEventType::Cut},
        {"paste", PageEventType::Paste},   {"drop", PageEventType::Drop},
        {"submit", PageEventType::Submit}, {"contextmenu", PageEventType::ContextMenu},
        {"input", std::nullopt},           {"change", std::nullopt},
    };
    for (const auto& [text, type] : kTypes) {
        if (name == QLatin1String(text))
            return type;
    }
    return std::nullopt;
}

// A field's visibility as the page-side script reports it in a node's flags or a visibility update: 4 seen,
// 8 hidden from the user; neither for an element it does not report on.
RenderedVisibility VisibilityOf(int flags) {
    // Bit 4 is tested first, so flags 12, which carry both bits, read as Shown.
    return flags & 4 ? RenderedVisibility::Shown : flags & 8 ? RenderedVisibility::Hidden : RenderedVisibility::Unknown;
}

// A number as QJsonValue::toInt reads it: a whole number within int's range, else `otherwise`.
int WholeNumber(double number, int otherwise) {
    // NaN never equals its truncation, so it gives `otherwise`; 2.5 and 3e9 do as well, and -7.0
    // gives -7.
    const bool whole = number == std::trunc(number) && number >= std::numeric_limits<int>::min() &&
                       number <= std::numeric_limits<int>::max();
    return whole ? static_cast<int>(number) : otherwise;
}

// A node list as Qt's JSON reading left it.
class JsonArrayList {
public:
    explicit JsonArrayList(const QJsonArray& list) : m_list(list) {}
    [[nodiscard]] size_t size() const { return static_cast<size_t>(m_list.size()); }
    [[nodiscard]] int Int(size_t i) const { return m_list.at(static_cast<qsizetype>(i)).toInt(); }
    [[nodiscard]] std::uint32_t Id(size_t i) const { return live::Id(m_list.at(static_cast<qsizetype>(i))); }
    [[nodiscard]] std::string Text(size_t i) const { return live::Text(m_list.at(static_cast<qsizetype>(i))); }

private:
    // Only a reference is held, so the wrapper must not outlive the array; ParseNodes uses it
    // within one call.
    const QJsonArray& m_list;
};

// A node list as the one-pass reading leaves it: numbers, and strings where they stand in the text; any
// other value reads as 0 and as no text, as a QJsonValue of the wrong type does.
class TokenList {
public:
    // Consumes the whole array from `reader`, which must stand at its '['. A string is kept as the
    // reader's token, and Text decodes it through the reader, so the reader must outlive the list.
    explicit TokenList(JsonReader& reader) : m_reader(reader) {
        reader.Array([&] {
            const char16_t next = reader.Peek();
            if (next == u'"') {
                m_items.push_back({Type::Text, 0, reader.StringAt()});
            } else if (next == u'-' || (next >= u'0' && next <= u'9')) {
                m_items.push_back({Type::Number, reader.Number(), {}});
            } else {
                // true, false, null, objects and nested arrays are skipped but still take an empty
                // item, so indices stay aligned with the list's positions.
                reader.Skip();
                m_items.push_back({});
            }
        });
    }
    [[nodiscard]] size_t size() const { return m_items.size(); }
    [[nodiscard]] int Int(size_t i) const {
        return m_items[i].type == Type::Number ? WholeNumber(m_items[i].number, 0) : 0;
    }
    [[nodiscard]] std::uint32_t Id(size_t i) const {
        return m_items[i].type == Type::Number ? IdOf(m_items[i].number) : 0;
    }
    [[nodiscard]] std::string Text(size_t i) const {
        return m_items[i].type == Type::Text ? m_reader.Decode(m_items[i].text) : std::string();
    }

private:
    enum class Type { Other, Number, Text };
    struct Item {
        Type type = Type::Other;
        double number = 0;
        JsonReader::StringToken text;
    };
    JsonReader& m_reader;
    std::vector<Item> m_items;
};

// The page-side script's flat node list (see describeOne in LivePage.js). A list cut short ends the nodes.
template <class List> std::vector<SnapshotNode> NodesOf(const List& list) {
    std::vector<SnapshotNode> nodes;
    const size_t size = list.size();
    // At least four entries must remain for a node to start; a shorter tail is dropped.
    for (size_t i = 0; i + 3 < size;) {
        SnapshotNode node;
        const int kind = list.Int(i);
        node.id = list.Id(i + 1);
        node.parent = list.Id(i + 2);
        if (kind != 0) {
            node.kind = kind == 1 ? SnapshotNode::Kind::Text : SnapshotNode::Kind::Comment;
            node.text = list.Text(i + 3);
            i += 4;
        } else {
            node.tag = list.Text(i + 3);
            // A count missing at the list's end reads as 0; long long keeps the size arithmetic
            // below apart from int.
            const long long attributes = i + 4 < size ? list.Int(i + 4) : 0;
            i += 5;
            // A negative count, or too few entries for the pairs plus value, flags and form, stops
            // the whole list and leaves this element out.
            if (attributes < 0 || i + 2 * static_cast<size_t>(attributes) + 3 > size)
                break;
            node.attributes.reserve(static_cast<size_t>(attributes));
            for (long long a = 0; a < attributes; ++a, i += 2)
                node.attributes.emplace_back(list.Text(i), list.Text(i + 1));
            node.value = list.Text(i);
            const int flags = list.Int(i + 1);
            // Flag bits: 1 marks a checked field, 2 a selected option; 4 and 8 are read by
            // VisibilityOf.
            node.checked = flags & 1;
            node.selected = flags & 2;
            node.visibility = VisibilityOf(flags);
            node.form = list.Id(i + 2);
            i += 3;
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// A frame of a snapshot; its members as ParseFrame reads them.
LiveFrame ReadFrame(JsonReader& reader) {
    LiveFrame frame;
    // A member absent from the object keeps these defaults, matching ParseFrame's toInt(-1) and
    // toBool().
    frame.parentKey = -1;
    frame.readable = false;
    reader.Object([&](const std::string& name) {
        const char16_t next = reader.Peek();
        const bool number = next == u'-' || (next >= u'0' && next <= u'9');
        // A member whose value starts with an unexpected character is skipped, as a QJsonValue of
        // the wrong type would read as its default.
        if (name == "nodes" && next == u'[') {
            // The TokenList lives only until NodesOf has copied the nodes out of it.
            frame.page.nodes = NodesOf(TokenList(reader));
        } else if (name == "url" && next == u'"') {
            frame.page.url = reader.String();
        } else if ((name == "key" || name == "parent" || name == "element" || name == "focus") && number) {
            const double value = reader.Number();
            if (name == "key")
                frame.key = WholeNumber(value, 0);
            else if (name == "parent")
                frame.parentKey = WholeNumber(value, -1);
            else if (name == "element")
                frame.frameElement = IdOf(value);
            else
                frame.focused = IdOf(value);
        } else if (name == "readable" && (next == u't' || next == u'f')) {
            frame.readable = reader.Literal();
        } else {
            reader.Skip();
        }
    });
    return frame;
}

} // namespace

std::vector<SnapshotNode> ParseNodes(const QJsonArray& list) {
    return NodesOf(JsonArrayList(list));
}

std::vector<LiveFrame> ParseFrames(const QJsonArray& list) {
    std::vector<LiveFrame> frames;
    for (const QJsonValue& item : list)
        frames.push_back(ParseFrame(item.toObject()));
    return frames;
}

// Any malformed text throws JsonReader::Malformed, which is caught below, so such text reads as an
// empty snapshot instead of failing.
LiveSnapshot ParseSnapshot(QStringView text) {
    LiveSnapshot snapshot;
    try {
        JsonReader reader(text);
        // Only a top-level object is read; anything else is an empty snapshot.
        if (reader.Peek() != u'{')
            return {};
        reader.Object([&](const std::string& name) {
            const char16_t next = reader.Peek();
            if (name == "doc" && next == u'"') {
                snapshot.documentKey = reader.String();
            } else if (name == "frames" && next == u'[') {
                // A second "frames" member replaces the first instead of adding to it.
                snapshot.frames.clear();
                reader.Array([&] {
                    if (reader.Peek() == u'{') {
                        snapshot.frames.push_back(ReadFrame(reader));
                    } else {
                        reader.Skip();
                        // An entry that is not an object still takes a place, as a placeholder
                        // frame, so the entries after it keep their positions.
                        snapshot.frames.emplace_back(LiveFrame{0, -1, 0, false, {}});
                    }
                });
            } else {
                reader.Skip();
            }
        });
        // Text left over after the object makes the whole snapshot empty.
        if (!reader.AtEnd())
            return {};
    } catch (const JsonReader::Malformed&) {
        return {};
    }
    return snapshot;
}

// Each item is an array [kind, node, ...]; e.g. ["a", 7, "class", "x"] sets attribute class="x" on
// node 7, and ["v", 7, 8] hides node 7.
std::vector<PageUpdate> ParseUpdates(const QJsonArray& list) {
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
            // An unknown kind is skipped so no update is pushed with a default kind.
            continue;
        }
        updates.push_back(std::move(update));
    }
    return updates;
}

std::optional<LivePageEvent> ParseEvent(const QJsonObject& message) {
    const auto type = EventTypeOf(message.value("t").toString());
    if (!type)
        return std::nullopt;
    LivePageEvent event;
    // A missing frame number reads as -1.
    event.frame = message.value("f").toInt(-1);
    event.node = Id(message.value("n"));
    event.type = *type;
    event.state = ParseState(message.value("s"));
    for (const QJsonValue& field : message.value("fl").toArray()) {
        const QJsonArray pair = field.toArray();
        // A pair whose state is not an array is dropped; the remaining pairs keep their order.
        if (auto state = ParseState(pair.at(1)))
            event.fields.emplace_back(Id(pair.at(0)), std::move(*state));
    }
    // Only a message that has "x" sets dropText, even to an empty string; otherwise it keeps its
    // default.
    if (message.contains("x"))
        event.dropText = Text(message.value("x"));
    return event;
}

long long SequenceNumber(const QJsonValue& value) {
    // Beyond 2^53 a double no longer counts one by one: no page side sends that many messages.
    constexpr double kLargest = 9007199254740992.0;
    const double number = value.toDouble();
    return number >= 0 && number <= kLargest && number == std::trunc(number) ? static_cast<long long>(number) : 0;
}

QString ChangesJson(const std::vector<PageChange>& changes) {
    QJsonArray list;
    for (const PageChange& change : changes) {
        // Ids are written as doubles, as JSON numbers are, and every uint32 is exact in one. Only
        // the value goes through AnsiToPage; the property name goes as it is. The output reads
        // like [[5,"value","abc"]].
        list.append(QJsonArray{static_cast<double>(change.nodeId), QString::fromStdString(change.property),
                               QString::fromStdString(AnsiToPage(change.value))});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace ovra::live
