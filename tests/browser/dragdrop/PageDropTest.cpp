// A text dragged out of the add-on onto a field of a browser window's page, through the page's drop target.
#include "browser/dragdrop/DragPayload.h"

#include "core/WindowContext.h"
#include "core/browseraccess/HostWindowContext.h"
#include "platform/com/Variant.h"
#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/ModelInput.h"
#include "platform/host/PageDropTarget.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "platform/ui/ScriptedDragService.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// Records one event as the listener saw it: its type, its data text, the field's value at that
// moment and the window context current then.
struct Heard {
    PageEventType type;
    std::optional<std::string> dataText;
    std::string valueThen;
    WindowContext* context;
};

class Listener final : public PageEventListener {
public:
    void OnPageEvent(const PageEvent& event, Element& current) override {
        // Value() is read inside the handler, so it shows the field before the dropped text is
        // inserted.
        heard.push_back({event.type, event.dataText, current.Value(), &CurrentWindowContext()});
    }
    std::vector<Heard> heard;
};

class PageDropTest : public ::testing::Test {
protected:
    // Registers the automation browser, writes a form with a text input valued a, a checkbox and a
    // textarea, and loads it. It runs the host until idle so the page is ready before each test.
    PageDropTest() {
        host.RegisterAutomationBrowser();
        const std::string page =
            "file://" + root.WriteFile("form.html", "<form><input name=mail value=a>"
                                                    "<input type=checkbox name=news><textarea name=note>"
                                                    "</textarea></form>");
        (void)window.Browser()->Navigate(page, Variant(0), Variant(0), Variant(0), Variant(0));
        host.RunUntilIdle();
    }

    // Tool bands stay closed, and the host uses the HostWindowContext hooks, which the first test
    // relies on when it finds page handlers running in the window's context.
    static HostOptions Options() {
        HostOptions options;
        options.openToolBands = false;
        options.context = HostWindowContextHooks();
        return options;
    }

    Element& Field(std::string_view name) const {
        Element* field = FindNamedElement(window.Page()->GetDocument(), name);
        EXPECT_NE(field, nullptr) << name;
        return *field;
    }

    // Queues a drop on a PageDropTarget for the field, fed through the window's ModelInput, then
    // drags `text` as both the dropped text and the hint.
    HRESULT DragOnto(Element& field, std::string_view text) {
        drags.Queue({DragEnd::DropOnTarget, ComPtr<IDropTarget>(MakeCom<PageDropTarget>(input, field))});
        return DragText(nullptr, text, std::string(text));
    }

    test::TempRoot root;
    FakeMessageBoxes boxes;
    ScriptedDragService drags;
    // host is declared before window and input, so it is built first; both of them are made from
    // it.
    BrowserHost host{Options()};
    BrowserWindow& window = host.OpenWindow();
    ModelInput input{window};
};

TEST_F(PageDropTest, DroppedTextReachesTheFieldByteForByte) {
    Element& mail = Field("mail");
    Listener listener;
    mail.AddEventListener(listener);
    // The bytes are appended unchanged after the existing a.
    ASSERT_EQ(DragOnto(mail, "\xE9\x80"), DRAGDROP_S_DROP); // "é€" in Windows-1252
    EXPECT_EQ(mail.Value(), "a\xE9\x80");
    EXPECT_EQ(drags.Finished().at(0).effect, DROPEFFECT_COPY);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].type, PageEventType::Drop);
    EXPECT_EQ(listener.heard[0].dataText, "\xE9\x80");
    EXPECT_EQ(listener.heard[0].valueThen, "a") << "the drop event comes before the text is in";
    EXPECT_EQ(listener.heard[0].context, static_cast<WindowContext*>(window.Context()))
        << "the page's handlers run in the window's context";
    mail.RemoveEventListener(listener);

    ASSERT_EQ(DragOnto(Field("note"), ""), DRAGDROP_S_DROP);
    EXPECT_EQ(Field("note").Value(), "");
    EXPECT_EQ(drags.Finished().at(1).effect, DROPEFFECT_COPY) << "an empty text is still dropped";
}

// A checkbox takes no text. The drag still ends as a drop, but the effect is none, the value stays
// on and no box appears.
TEST_F(PageDropTest, FieldThatTakesNoTextRefusesTheDrop) {
    Element& news = Field("news");
    ASSERT_EQ(DragOnto(news, "yes"), DRAGDROP_S_DROP);
    EXPECT_EQ(drags.Finished().at(0).effect, DROPEFFECT_NONE);
    EXPECT_EQ(news.Value(), "on");
    EXPECT_TRUE(boxes.Shown().empty()) << "a refused drop is no failure of the drag";
}

} // namespace
} // namespace ovra
