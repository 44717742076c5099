// Documents built from a live page's node list, and kept in step with it by in-place updates.

#include "platform/dom/PageSnapshot.h"
#include "platform/dom/Document.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/Window.h"

#include <gtest/gtest.h>

using namespace ovra;

namespace {

SnapshotNode El(std::uint32_t id, std::uint32_t parent, std::string tag,
                std::vector<std::pair<std::string, std::string>> attributes = {}) {
    SnapshotNode node;
    node.id = id;
    node.parent = parent;
    node.tag = std::move(tag);
    node.attributes = std::move(attributes);
    return node;
}

SnapshotNode Tx(std::uint32_t id, std::uint32_t parent, std::string text) {
    SnapshotNode node;
    node.id = id;
    node.parent = parent;
    node.kind = SnapshotNode::Kind::Text;
    node.text = std::move(text);
    return node;
}

PageUpdate Update(PageUpdate::Kind kind, std::uint32_t node, std::string name = {}, std::string value = {}) {
    PageUpdate update;
    update.kind = kind;
    update.node = node;
    update.name = std::move(name);
    update.value = std::move(value);
    return update;
}

PageUpdate Insert(std::uint32_t parent, std::uint32_t before, std::vector<SnapshotNode> nodes) {
    PageUpdate update = Update(PageUpdate::Kind::Insert, parent);
    update.before = before;
    update.nodes = std::move(nodes);
    return update;
}

PageUpdate State(std::uint32_t node, std::string value, bool checked, bool selected) {
    PageUpdate update = Update(PageUpdate::Kind::State, node, {}, std::move(value));
    update.checked = checked;
    update.selected = selected;
    return update;
}

SnapshotNode Field(std::uint32_t id, std::uint32_t parent, std::string name, std::string value, std::uint32_t form) {
    SnapshotNode node = El(id, parent, "input", {{"name", name}, {"value", "markup"}});
    node.value = std::move(value);
    node.form = form;
    return node;
}

// A page as the browser left it after its scripts ran: the second form was built by a script inside the
// first (a parser would have dropped it), a field outside both belongs to the first by the page's decision,
// and the user already typed into "user".
PageSnapshot SignInPage() {
    PageSnapshot page{"http://127.0.0.1/in.html", {}};
    auto& n = page.nodes;
    n = {El(1, 0, "html"),
         El(2, 1, "head"),
         El(3, 2, "title"),
         Tx(4, 3, "Caf\xC3\xA9 \xE2\x82\xAC"),
         El(5, 1, "body"),
         El(6, 5, "form", {{"action", "/login"}}),
         Tx(7, 6, "Name "),
         Field(8, 6, "user", "Ann", 6),
         El(9, 6, "form", {{"action", "/inner"}}),
         Field(10, 9, "inner", "", 9),
         El(11, 6, "select", {{"name", "s"}}),
         El(12, 11, "option"),
         Tx(13, 12, "one"),
         El(14, 11, "option"),
         Tx(15, 14, "two"),
         Field(16, 5, "outside", "", 6)};
    n[7].attributes.push_back({"type", "text"});
    n[10].form = 6;
    n[13].selected = true;
    SnapshotNode box = El(17, 5, "input", {{"type", "checkbox"}, {"name", "keep"}, {"style", "color: #ff0000"}});
    box.checked = true;
    box.value = "on";
    n.push_back(box);
    return page;
}

class PageSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override { LoadSnapshot(*window, SignInPage()); }
    Document& doc() { return window->GetDocument(); }
    Element& Node(std::uint32_t id) { return *static_cast<Element*>(FindPageNode(doc(), id)); }
    std::vector<std::uint32_t> AllIds() {
        std::vector<std::uint32_t> ids;
        for (const Element* e : doc().All())
            ids.push_back(e->PageNodeId());
        return ids;
    }
    std::shared_ptr<Window> window = Window::CreateTop();
};

TEST_F(PageSnapshotTest, BuildsTheTreeThePageShowsWithItsLiveState) {
    EXPECT_EQ(doc().Url(), "http://127.0.0.1/in.html");
    EXPECT_EQ(AllIds(), (std::vector<std::uint32_t>{1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 14, 16, 17}));
    for (std::size_t i = 0; i < doc().All().size(); ++i)
        EXPECT_EQ(doc().All()[i]->Index(), i);
    EXPECT_EQ(doc().Title(), "Caf\xE9 \x80"); // page text in the model's code page
    EXPECT_EQ(doc().Body(), &Node(5));
    ASSERT_EQ(doc().Forms().size(), 2u);
    // Fields belong to the form the page says, not to the form around them.
    EXPECT_EQ(Node(6).Controls(), (std::vector<Element*>{&Node(8), &Node(11), &Node(16)}));
    EXPECT_EQ(Node(9).Controls(), (std::vector<Element*>{&Node(10)}));
    EXPECT_EQ(Node(8).Value(), "Ann");
    EXPECT_EQ(Node(8).GetAttribute("value").AsText(), "Ann");
    EXPECT_EQ(*Node(8).FindAttribute("value"), "markup");
    EXPECT_EQ(Node(11).Options().size(), 2u);
    EXPECT_EQ(Node(11).SelectedIndex(), 1);
    EXPECT_EQ(Node(11).Value(), "two");
    EXPECT_TRUE(Node(17).Checked());
    EXPECT_EQ(Node(17).StyleColorOf(StyleColor::Text), "#ff0000");
    EXPECT_EQ(Node(8).ParentElement(), &Node(6));
}

TEST_F(PageSnapshotTest, ChangesOfTheAddOnCarryThePageNodeId) {
    Node(8).SetAttribute("value", "Bob", ChangeSource::AddOn);
    Node(17).SetStyleColor(StyleColor::Background, "#00ff00", ChangeSource::AddOn);
    Node(11).SetSelectedIndex(0, ChangeSource::Mirror); // the page's own change is not logged
    const auto changes = doc().TakeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].nodeId, 8u);
    EXPECT_EQ(changes[0].property, "value");
    EXPECT_EQ(changes[1].nodeId, 17u);
    EXPECT_EQ(changes[1].property, "style.backgroundColor");
}

TEST_F(PageSnapshotTest, InsertAndRemoveKeepTheOtherElementsAndRebuildTheCollections) {
    Element* user = &Node(8);
    Element* outside = &Node(16);
    const PageUpdate insert = Insert(6, 9, {Tx(30, 6, "Mail "), Field(31, 6, "mail", "a@b", 6)});
    const PageUpdate remove = Update(PageUpdate::Kind::Remove, 16);
    const UpdateCount count = ApplyPageUpdates(doc(), std::vector{insert, remove});
    EXPECT_EQ(count.applied, 2);
    EXPECT_EQ(count.skipped, 0);
    EXPECT_EQ(AllIds(), (std::vector<std::uint32_t>{1, 2, 3, 5, 6, 8, 31, 9, 10, 11, 12, 14, 17}));
    for (std::size_t i = 0; i < doc().All().size(); ++i)
        EXPECT_EQ(doc().All()[i]->Index(), i);
    EXPECT_EQ(&Node(8), user);
    EXPECT_EQ(Node(6).Controls(), (std::vector<Element*>{user, &Node(31), &Node(11)}));
    EXPECT_EQ(Node(31).Value(), "a@b");
    EXPECT_NE(
        Node(6).InnerHtml().find("Name <INPUT name=user value=Ann type=text>Mail <INPUT name=mail value=a@b><FORM"),
        std::string::npos)
        << Node(6).InnerHtml();
    // The removed field stays usable for whoever holds it, outside the document.
    EXPECT_EQ(FindPageNode(doc(), 16), nullptr);
    EXPECT_EQ(outside->ParentElement(), nullptr);
    EXPECT_EQ(outside->GetAttribute("name").AsText(), "outside");
}

TEST_F(PageSnapshotTest, UpdatesOfNodesNoLongerThereAreSkippedAndCounted) {
    const PageUpdate remove = Update(PageUpdate::Kind::Remove, 9); // the inner form and its field
    const PageUpdate late = Update(PageUpdate::Kind::Attribute, 10, "style", "color: #000000");
    const PageUpdate stateOfGone = State(10, "typed", false, false);
    const PageUpdate intoGone = Insert(9, 0, {Field(40, 9, "x", "", 0)});
    const PageUpdate beforeGone = Insert(6, 10, {Field(41, 6, "y", "", 0)});
    const PageUpdate unknown = Update(PageUpdate::Kind::Text, 999, {}, "x");
    Element* inner = &Node(10);
    const UpdateCount count =
        ApplyPageUpdates(doc(), std::vector{remove, late, stateOfGone, intoGone, beforeGone, unknown});
    EXPECT_EQ(count.applied, 1);
    EXPECT_EQ(count.skipped, 5);
    EXPECT_EQ(inner->Value(), "");
    EXPECT_EQ(inner->StyleText(), "");
    EXPECT_EQ(FindPageNode(doc(), 40), nullptr);
    EXPECT_EQ(FindPageNode(doc(), 41), nullptr);
    ASSERT_EQ(doc().Forms().size(), 1u);
    EXPECT_EQ(Node(6).Controls().size(), 3u);
}

TEST_F(PageSnapshotTest, AttributesTextStateAndMovesApplyInPlace) {
    const std::vector<PageUpdate> updates{
        Update(PageUpdate::Kind::Attribute, 8, "STYLE", "background-color: #112233"),
        Update(PageUpdate::Kind::RemoveAttribute, 17, "style"),
        Update(PageUpdate::Kind::Text, 4, {}, "Welcome"),
        State(17, "on", false, false),
        State(12, {}, false, true),
        State(14, {}, false, false),
        // The page moves the checkbox into the first form, before its select.
        Insert(6, 11, {El(17, 6, "input", {{"type", "checkbox"}, {"name", "keep"}})}),
    };
    EXPECT_EQ(ApplyPageUpdates(doc(), updates).skipped, 0);
    EXPECT_EQ(Node(8).StyleColorOf(StyleColor::Background), "#112233");
    EXPECT_EQ(doc().Title(), "Welcome");
    EXPECT_EQ(Node(11).SelectedIndex(), 0);
    EXPECT_EQ(Node(17).ParentElement(), &Node(6));
    EXPECT_EQ(AllIds(), (std::vector<std::uint32_t>{1, 2, 3, 5, 6, 8, 9, 10, 17, 11, 12, 14, 16}));
    EXPECT_EQ(Node(17).StyleText(), "");
}

// A field the page moves is the same field: the element object stays (and with it the add-on's connections and
// what the add-on set on it), moved within one round of changes or taken out and put back later; the form it
// belongs to follows its new place. A list that would make a node its own ancestor moves nothing into itself.
TEST_F(PageSnapshotTest, AMovedNodeStaysTheSameNode) {
    struct Listener : PageEventListener {
        void OnPageEvent(const PageEvent&, Element&) override {}
    } listener;
    Element* user = &Node(8);
    user->AddEventListener(listener);
    user->SetStyleColor(StyleColor::Background, "#00ff00", ChangeSource::AddOn);
    // The page appends the field to the body, outside its form: the list describes it as the page shows it,
    // without the colour the add-on set a moment ago.
    ASSERT_EQ(ApplyPageUpdates(doc(), std::vector{Insert(5, 0, {Field(8, 5, "user", "Ann", 0)})}).skipped, 0);
    EXPECT_EQ(&Node(8), user);
    EXPECT_EQ(user->ParentElement(), &Node(5));
    EXPECT_EQ(user->Form(), nullptr);
    EXPECT_EQ(Node(6).Controls(), (std::vector<Element*>{&Node(11), &Node(16)}));
    EXPECT_EQ(user->Listeners().size(), 1u);
    EXPECT_EQ(user->StyleColorOf(StyleColor::Background), "#00ff00");

    // Taken out, then put back in a later round as the page now holds it.
    const std::vector<PageUpdate> out{Update(PageUpdate::Kind::Remove, 8)};
    ASSERT_EQ(ApplyPageUpdates(doc(), out).applied, 1);
    EXPECT_EQ(FindPageNode(doc(), 8), nullptr);
    ASSERT_EQ(ApplyPageUpdates(doc(), std::vector{Insert(6, 9, {Field(8, 6, "login", "Bea", 6)})}).skipped, 0);
    EXPECT_EQ(&Node(8), user);
    EXPECT_EQ(user->Form(), &Node(6));
    EXPECT_EQ(user->Value(), "Bea");
    EXPECT_EQ(*user->FindAttribute("name"), "login");
    EXPECT_EQ(user->Listeners().size(), 1u);
    EXPECT_EQ(AllIds(), (std::vector<std::uint32_t>{1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 14, 16, 17}));
    // Put back as another element: that is another node.
    ASSERT_EQ(ApplyPageUpdates(doc(), out).applied, 1);
    ASSERT_EQ(ApplyPageUpdates(doc(), std::vector{Insert(6, 0, {El(8, 6, "textarea")})}).skipped, 0);
    EXPECT_NE(&Node(8), user);

    // The inner form moved into its own field: nothing hangs under itself, and what stays holds no cycle.
    Element* inner = &Node(10);
    (void)ApplyPageUpdates(doc(), std::vector{Insert(10, 0, {El(9, 10, "form")})});
    for (Element* e : doc().All()) {
        int depth = 0;
        for (Element* up = e; up && depth < 100; up = up->ParentElement())
            ++depth;
        EXPECT_LT(depth, 100) << e->PageNodeId();
    }
    EXPECT_NE(FindPageNode(doc(), 10), inner);
    user->RemoveEventListener(listener);
}

// The form that holds an element is the nearest form around it, itself first: a nested form holds its own
// fields, and a field that the page gives a form it does not stand in has none. Changes of the tree count at
// the next ask, and an element taken out of the page answers from what still stands around it.
TEST_F(PageSnapshotTest, TheFormAroundAnElementFollowsTheTree) {
    const auto climb = [](Element& element) -> Element* {
        for (Element* e = &element; e->Parent(); e = e->Parent())
            if (e->Tag() == "form")
                return e;
        return nullptr;
    };
    const auto expectAsTheClimb = [&] {
        for (Element* e : doc().All())
            EXPECT_EQ(e->EnclosingForm(), climb(*e)) << "element " << e->PageNodeId();
    };
    EXPECT_EQ(Node(8).EnclosingForm(), &Node(6));
    EXPECT_EQ(Node(9).EnclosingForm(), &Node(9));
    EXPECT_EQ(Node(10).EnclosingForm(), &Node(9));
    EXPECT_EQ(Node(12).EnclosingForm(), &Node(6)); // after the nested form closed
    EXPECT_EQ(Node(16).EnclosingForm(), nullptr);  // its form owner is the first form
    EXPECT_EQ(Node(1).EnclosingForm(), nullptr);
    expectAsTheClimb();

    Element* inner = &Node(10);
    const std::vector<PageUpdate> updates{
        Update(PageUpdate::Kind::Remove, 9),
        Insert(5, 17, {El(50, 5, "form"), El(51, 50, "div"), Field(52, 51, "late", "", 50)}),
    };
    EXPECT_EQ(ApplyPageUpdates(doc(), updates).skipped, 0);
    EXPECT_EQ(Node(52).EnclosingForm(), &Node(50));
    EXPECT_EQ(Node(17).EnclosingForm(), nullptr);
    EXPECT_EQ(inner->EnclosingForm(), nullptr); // its form is now the top of what was taken out: never taken
    expectAsTheClimb();

    // A form at the top of the document is never taken either.
    LoadSnapshot(*window, {"http://127.0.0.1/f.html",
                           {El(1, 0, "form"), El(2, 1, "form"), Field(3, 2, "f", "", 2), El(4, 1, "p"),
                            Field(5, 4, "g", "", 1)}});
    EXPECT_EQ(Node(3).EnclosingForm(), &Node(2));
    EXPECT_EQ(Node(5).EnclosingForm(), nullptr);
    expectAsTheClimb();
}

// A field the engine reports on is seen or not by that report, which updates change; an element without a
// report falls back to its markup, and a style the page sets on its container counts at the next ask.
TEST_F(PageSnapshotTest, ReportedVisibilityRulesAndFollowsThePage) {
    PageSnapshot page = SignInPage();
    page.nodes[7].visibility = RenderedVisibility::Hidden; // "user", hidden by the page's style sheet
    page.nodes[9].visibility = RenderedVisibility::Shown;  // "inner"
    LoadSnapshot(*window, page);
    EXPECT_FALSE(Node(8).IsShown());
    EXPECT_TRUE(Node(10).IsShown());
    EXPECT_TRUE(Node(16).IsShown()); // no report: its markup hides nothing

    PageUpdate shown = Update(PageUpdate::Kind::Visibility, 8);
    shown.visibility = RenderedVisibility::Shown;
    PageUpdate gone = Update(PageUpdate::Kind::Visibility, 99);
    gone.visibility = RenderedVisibility::Hidden;
    const std::vector<PageUpdate> updates{shown, gone,
                                          Update(PageUpdate::Kind::Attribute, 5, "style", "display: none")};
    EXPECT_EQ(ApplyPageUpdates(doc(), updates).skipped, 1);
    EXPECT_TRUE(Node(8).IsShown());
    EXPECT_FALSE(Node(16).IsShown());
}

TEST_F(PageSnapshotTest, FrameWindowsHangUnderTheirPageInOrder) {
    auto first = MakeFrameWindow(*window);
    auto second = MakeFrameWindow(*window);
    LoadSnapshot(*second, {"http://127.0.0.1/f.html", {El(1, 0, "html"), El(2, 1, "body"), Field(3, 2, "f", "v", 0)}});
    SetFrameWindows(*window, {first, second});
    ASSERT_EQ(doc().Frames().size(), 2u);
    EXPECT_EQ(doc().Frames()[1]->Parent(), window.get());
    EXPECT_EQ(doc().Frames()[1]->GetDocument().All().back()->Value(), "v");
    EXPECT_TRUE(doc().Frames()[0]->GetDocument().Forms().empty());
    // A new load replaces the document and lets its frames go.
    LoadSnapshot(*window, SignInPage());
    EXPECT_TRUE(doc().Frames().empty());
    EXPECT_EQ(second->Parent(), nullptr);
}

} // namespace
