// The page-side script's messages as the host reads them, including ones no script of ours wrote.

#include "platform/host/qt/LiveMessages.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tuple>

namespace ovra {
namespace {

// Qt gives an empty array when the text is not a JSON array.
QJsonArray Array(const char* json) {
    return QJsonDocument::fromJson(json).array();
}

// Going by the cases, an element is laid out as 0, id, parent, tag, an attribute count and that
// many name/value pairs, then value, flags and form. A text node is laid out as 1, id, parent and
// text. Reading stops at the first node that is cut short or whose count cannot be met, and keeps
// the whole nodes before it.
TEST(LiveMessagesTest, NodeListsReadAsFarAsTheyAreWhole) {
    struct Case {
        const char* list;
        size_t nodes;
    };
    // A negative count, or one past the list's end, loses even the first node. Values of the wrong
    // JSON type still make one node, with empty fields.
    const Case cases[] = {
        {R"([0,1,0,"html",0,"",0,0, 0,2,1,"input",2,"name","a","type","checkbox","on",1,7, 1,3,2,"caf\u00e9"])", 3},
        {R"([0,1,0,"html",0,"",0,0, 0,2,1,"input",2,"name","a"])", 1}, // attributes cut short
        {R"([0,1,0,"html",-5,"",0,0])", 0},                            // a count below zero
        {R"([0,1,0,"html",1000000,"x"])", 0},                          // a count beyond the list
        {R"([1,5,1])", 0},                                             // a text node cut short
        {R"(["x",{},[],null,"y",1,2,3])", 1},                          // the wrong types read as empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(live::ParseNodes(Array(c.list)).size(), c.nodes) << c.list;

    // The input node's flags of 1 read as checked, and its last number, 7, reads as the form.
    const auto nodes = live::ParseNodes(Array(cases[0].list));
    EXPECT_EQ(nodes[1].attributes.size(), 2u);
    EXPECT_EQ(nodes[1].attributes[1].second, "checkbox");
    EXPECT_EQ(nodes[1].value, "on");
    EXPECT_TRUE(nodes[1].checked);
    EXPECT_EQ(nodes[1].form, 7u);
    EXPECT_EQ(nodes[2].kind, SnapshotNode::Kind::Text);
    EXPECT_EQ(nodes[2].text, "caf\xC3\xA9"); // UTF-8 still: the model converts
}

// A snapshot is read in one pass; it must read as Qt's JSON reading of the same text does, whatever the text.
TEST(LiveMessagesTest, SnapshotsReadAsQtsJsonReadsThem) {
    // The cases cover escapes and a surrogate pair, whitespace between tokens, fields of the wrong
    // type, frames that are not objects, cut node lists and a lone surrogate. They also cover
    // texts Qt refuses: trailing text, a trailing comma, an unclosed string, a top-level array and
    // empty text. For a refused text Qt yields an empty object, so the one-pass reader must give
    // an empty key and no frames.
    const char* cases[] = {
        R"({"doc":"k1","frames":[{"key":0,"parent":-1,"element":0,"readable":true,"url":"http://a/","nodes":[0,1,0,"html",1,"lang","en","",0,0, 0,2,1,"input",2,"name","a","type","checkbox","on",5,7, 1,3,2,"caf\u00e9 \"q\" \\ \/ \n\t\ud83d\ude00", 2,4,1," c "]},)"
        R"({"key":3,"parent":0,"element":9,"readable":false,"url":"http://b/","nodes":[],"focus":7}],"t":{"x":[1,{"y":null}]}})",
        R"( { "frames" : [ { "nodes" : [ 0 , 1 , 0 , "p" , 0 , "" , 0 , 0 ] } ] , "doc" : "k" } )",
        R"({"doc":"k","frames":[{"key":1.5,"parent":"x","element":-2,"readable":1,"url":7,"nodes":["x",{},[],null,"y",1,2,3],"focus":-1}]})",
        R"({"doc":"k","frames":[{"key":1,"focus":"7"},{"key":2,"focus":2.5},{"key":3,"focus":[7]}]})",
        R"({"doc":"k","frames":[7,{"key":2},"x"]})",
        R"({"doc":"k","frames":[{"nodes":[0,1,0,"html",1000000,"x"]},{"nodes":[1,5,1]}]})",
        R"({"doc":"k","frames":[{"nodes":[1,1,0,"\ud800 lone"]}]})", // a lone surrogate
        R"({"doc":5,"frames":{}})",
        R"({"doc":"k","frames":[{"key":0}]} trailing)",
        R"({"doc":"k","frames":[{"key":0,]})",
        R"({"doc":"cut)",
        R"([1,2])",
        "",
    };
    // The expected result goes through Qt's parser and ParseFrames, while ParseSnapshot reads the
    // raw text alone. Every key, frame and node field must agree.
    for (const char* text : cases) {
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        const std::vector<LiveFrame> expected = live::ParseFrames(object.value("frames").toArray());
        const live::LiveSnapshot read = live::ParseSnapshot(QString::fromUtf8(text));
        EXPECT_EQ(read.documentKey, object.value("doc").toString().toStdString()) << text;
        // Stops the case before indexing past the shorter list.
        ASSERT_EQ(read.frames.size(), expected.size()) << text;
        for (size_t f = 0; f < expected.size(); ++f) {
            const LiveFrame& a = read.frames[f];
            const LiveFrame& b = expected[f];
            // std::tie builds tuples of references, so one comparison covers every field and
            // prints both sides on a mismatch.
            EXPECT_EQ(std::tie(a.key, a.parentKey, a.frameElement, a.readable, a.page.url, a.focused),
                      std::tie(b.key, b.parentKey, b.frameElement, b.readable, b.page.url, b.focused))
                << text;
            ASSERT_EQ(a.page.nodes.size(), b.page.nodes.size()) << text;
            for (size_t n = 0; n < a.page.nodes.size(); ++n) {
                const SnapshotNode& x = a.page.nodes[n];
                const SnapshotNode& y = b.page.nodes[n];
                EXPECT_EQ(std::tie(x.id, x.parent, x.kind, x.tag, x.attributes, x.text, x.value, x.checked, x.selected,
                                   x.form, x.visibility),
                          std::tie(y.id, y.parent, y.kind, y.tag, y.attributes, y.text, y.value, y.checked, y.selected,
                                   y.form, y.visibility))
                    << text;
            }
        }
    }
    // Nesting deeper than any snapshot is refused rather than read.
    const std::string deep = R"({"doc":"k","t":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // An empty key means the whole snapshot is refused, even though a valid doc comes before the
    // deep nesting.
    EXPECT_TRUE(live::ParseSnapshot(QString::fromStdString(deep)).documentKey.empty());
}

// A field is reported seen (4) or hidden (8) in its flags and in visibility updates; anything else reports
// nothing, and the markup decides.
TEST(LiveMessagesTest, VisibilityOfFieldsInNodeListsAndUpdates) {
    // Flags of 4, 9 (8 with the checked bit) and 0, on three otherwise empty nodes.
    const auto nodes =
        live::ParseNodes(Array(R"([0,1,0,"input",0,"",4,0, 0,2,0,"input",0,"",9,0, 0,3,0,"p",0,"",0,0])"));
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].visibility, RenderedVisibility::Shown);
    EXPECT_EQ(nodes[1].visibility, RenderedVisibility::Hidden);
    EXPECT_TRUE(nodes[1].checked);
    EXPECT_EQ(nodes[2].visibility, RenderedVisibility::Unknown);

    // An update is ["v", node, flags]. A flags value that is not a number still gives an update,
    // with Unknown.
    const auto updates = live::ParseUpdates(Array(R"([["v",5,8],["v",6,4],["v",7,"x"]])"));
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0].kind, PageUpdate::Kind::Visibility);
    EXPECT_EQ(updates[0].node, 5u);
    EXPECT_EQ(updates[0].visibility, RenderedVisibility::Hidden);
    EXPECT_EQ(updates[1].visibility, RenderedVisibility::Shown);
    EXPECT_EQ(updates[2].visibility, RenderedVisibility::Unknown);
}

// Only the name under t decides the event. A blur takes the first entry of its state as the value,
// input gives an event with state but no type, and drop keeps the text under x. Click and
// mousemove give none.
TEST(LiveMessagesTest, EventsAreReadByTheirNameOnly) {
    auto event = [](const char* json) { return live::ParseEvent(QJsonDocument::fromJson(json).object()); };
    const auto blur = event(R"({"k":"e","f":1,"t":"blur","n":9,"s":["typed",false,-1]})");
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->type, PageEventType::Blur);
    EXPECT_EQ(blur->state->value, "typed");
    const auto input = event(R"({"t":"input","n":9})");
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->type); // state only
    const auto drop = event(R"({"t":"drop","n":9,"x":"text"})");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->dropText, "text");
    EXPECT_FALSE(event(R"({"t":"click","n":9})"));
    EXPECT_FALSE(event(R"({"t":"mousemove","n":9})"));
}

// Numbers that are no node id or sequence number read as none, never wrapped or cut into another number.
TEST(LiveMessagesTest, NumbersOutOfRangeNameNoNode) {
    struct Case {
        const char* number;
        std::uint32_t id;
        long long sequence;
    };
    // An id must be a whole number from 0 to 4294967295, or else it reads as 0. A sequence number
    // may go past uint32, but it reads as 0 when negative, fractional or quoted, and 1e16 also
    // gives 0, while 2^53 passes.
    const Case cases[] = {
        {"7", 7, 7},
        {"4294967295", 4294967295u, 4294967295LL},
        {"4294967296", 0, 4294967296LL}, // one past uint32
        {"4294967303", 0, 4294967303LL}, // would wrap to 7
        {"-7", 0, 0},
        {"7.5", 0, 0},
        {"1e300", 0, 0},
        {"9007199254740993", 0, 9007199254740992LL}, // read as 2^53 by JSON already
        {"1e16", 0, 0},
        {"\"7\"", 0, 0},
    };
    for (const Case& c : cases) {
        // For 7 this is {"t":"blur","n":7,"q":7,"fl":[[7,["",false,-1]]]}, which puts the number
        // in the event's node, its sequence and its one field.
        const std::string json = std::string(R"({"t":"blur","n":)") + c.number + R"(,"q":)" + c.number + R"(,"fl":[[)" +
                                 c.number + R"(,["",false,-1]]]})";
        const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
        const auto event = live::ParseEvent(message);
        ASSERT_TRUE(event) << c.number;
        EXPECT_EQ(event->node, c.id) << c.number;
        ASSERT_EQ(event->fields.size(), 1u);
        EXPECT_EQ(event->fields[0].first, c.id) << c.number;
        EXPECT_EQ(live::SequenceNumber(message.value("q")), c.sequence) << c.number;
        // The same number serves as node id and form, for example [0,7,0,"p",0,"",0,7].
        const std::string list = std::string("[0,") + c.number + ",0,\"p\",0,\"\",0," + c.number + "]";
        const auto nodes = live::ParseNodes(QJsonDocument::fromJson(QByteArray::fromStdString(list)).array());
        ASSERT_EQ(nodes.size(), 1u) << list;
        EXPECT_EQ(nodes[0].id, c.id) << list;
        EXPECT_EQ(nodes[0].form, c.id) << list;
        // A snapshot with the number as the frame element and the same list as its nodes.
        const std::string snapshot =
            R"({"doc":"k","frames":[{"element":)" + std::string(c.number) + R"(,"nodes":)" + list + "}]}";
        const auto read = live::ParseSnapshot(QString::fromStdString(snapshot));
        ASSERT_EQ(read.frames.size(), 1u) << snapshot;
        EXPECT_EQ(read.frames[0].frameElement, c.id) << snapshot;
        ASSERT_EQ(read.frames[0].page.nodes.size(), 1u) << snapshot;
        EXPECT_EQ(read.frames[0].page.nodes[0].id, c.id) << snapshot;
    }
}

// Each change goes out as an array led by its fourth field (42, then 0), followed by its name and
// value. The Latin-1 byte \xE9 is re-encoded as UTF-8, and the first field is not written.
TEST(LiveMessagesTest, ChangesGoAsUtf8ByNodeId) {
    const QString json = live::ChangesJson({{3, "value", "Caf\xE9", 42}, {PageChange::kNoElement, "title", "T", 0}});
    EXPECT_EQ(json.toStdString(), "[[42,\"value\",\"Caf\xC3\xA9\"],[0,\"title\",\"T\"]]");
}

} // namespace
} // namespace ovra
