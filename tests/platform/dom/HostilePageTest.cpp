// Pages built to hurt: broken markup, huge counts and sizes, deep nesting, frames that frame themselves.
// The model must neither crash nor hang, and must stay bounded.

#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/PageDriver.h"

#include <gtest/gtest.h>

using namespace ovra;

namespace {

std::size_t Depth(Element& element) {
    std::size_t depth = 0;
    for (Element* e = &element; e; e = e->Parent())
        ++depth;
    return depth;
}

TEST(HostilePageTest, MalformedMarkupStillGivesATree) {
    const char* pages[] = {
        "<form><input name=a <input name=b></form></form></table><td>",
        "<<<>>><a href=\"unclosed><b><i></b></i>\xff\xfe\x80\x81",
        "<table><form><tr><input name=x></form></tr></table>",
        "",
        "<select><option><select><option></select>",
        "</html></body><body><frameset></frameset>",
    };
    for (const char* page : pages) {
        PageDriver driver;
        driver.Load(page);
        ASSERT_NE(driver.GetDocument().Body(), nullptr) << page;
        (void)driver.GetDocument().Body()->InnerHtml();
    }
}

TEST(HostilePageTest, TenThousandFields) {
    std::string page = "<form action=/f>";
    for (int i = 0; i < 10000; ++i)
        page += "<input type=radio name=r value=" + std::to_string(i) + ">";
    page += "</form>";
    PageDriver driver;
    driver.Load(page);
    Element& form = *driver.GetDocument().Forms()[0];
    EXPECT_EQ(form.Controls().size(), 10000u);
    EXPECT_EQ(form.FormItem("r", 9999)->Value(), "9999");
    driver.Click(*form.FormItem("r", 5000));
    EXPECT_TRUE(form.FormItem("r", 5000)->IsChecked());
}

TEST(HostilePageTest, DeepNestingNeitherOverflowsNorLoses) {
    constexpr int kDepth = 100000;
    std::string page;
    for (int i = 0; i < kDepth; ++i)
        page += i % 3 ? "<div class='a>b'>" : "<b>";
    page += "<form action=/deep><input name=deep></form>";
    PageDriver driver;
    driver.Load(page);
    Element& deep = driver.Find("deep");
    EXPECT_GT(Depth(deep), 1000u);
    EXPECT_LT(Depth(deep), 1100u); // bounded like a browser's tree
    const std::string html = driver.GetDocument().Body()->InnerHtml();
    EXPECT_NE(html.find("<FORM action=/deep><INPUT name=deep></FORM>"), std::string::npos);
    EXPECT_EQ(deep.Form(), driver.GetDocument().Forms().at(0));
    driver.RightClick(deep); // a bubbling event walks every ancestor
}

TEST(HostilePageTest, NestingHiddenInsideOtherMarkupIsBoundedToo) {
    // "<" inside quoted attribute values and comments opens nothing, and the depth below them counts. So does
    // the depth inside a noscript: the parser reads its content as markup, though the page holds it as text.
    std::string nest = "<!-- <div> -->";
    for (int i = 0; i < 50000; ++i)
        nest += "<span title='<div>'>";
    nest += "<input name=deep>";
    PageDriver driver;
    driver.Load("<body><div>" + nest);
    EXPECT_LT(Depth(driver.Find("deep")), 1100u);
    EXPECT_EQ(driver.GetDocument().Body()->InnerHtml().find("<DIV><!-- <div> --><SPAN title=\"<div>\">"), 0u);
    driver.Load("<body><noscript>" + nest);
    EXPECT_EQ(FindNamedElement(driver.GetDocument(), "deep"), nullptr);
    EXPECT_EQ(driver.GetDocument().All().size(), 4u); // html, head, body, noscript
    EXPECT_EQ(driver.GetDocument().Body()->InnerHtml().find("<NOSCRIPT><!-- <div> --><span title='<div>'>"), 0u);
}

TEST(HostilePageTest, EndTagsBeyondTheBoundDoNotLetItGrow) {
    // Past the bound, neither stray end tags nor open-and-close pairs may make room for deeper nesting.
    for (const char* filler : {"</span>", "<b></b>", "</div>"}) {
        std::string page;
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 2000; ++i)
                page += "<div><i>";
            for (int i = 0; i < 2000; ++i)
                page += filler;
        }
        page += "<input name=deep>";
        PageDriver driver;
        driver.Load(page);
        EXPECT_LT(Depth(driver.Find("deep")), 1100u) << filler;
    }
}

TEST(HostilePageTest, MegabytePagesOfOneRepeatedPattern) {
    // Each is a page the parser nests deeply or works hard on; none may crash the model or the parser.
    for (const char* pattern : {"<table><tr><td>", "<ul><li>", "<dl><dt>", "<select><option>", "<p><font>", "<svg><g>",
                                "<a href=x>", "<i></b>"}) {
        std::string page;
        while (page.size() < 1024 * 1024)
            page += pattern;
        PageDriver driver;
        driver.Load(page + "<input name=last>");
        EXPECT_FALSE(driver.GetDocument().Body()->InnerHtml().empty()) << pattern;
    }
}

TEST(HostilePageTest, HugeAttributeValues) {
    const std::string huge(4 * 1024 * 1024, 'x');
    PageDriver driver;
    driver.Load("<form action=" + huge + "><input name=a value='" + huge + "'></form>");
    EXPECT_EQ(driver.Find("a").Value().size(), huge.size());
    EXPECT_EQ(driver.GetDocument().Forms()[0]->GetAttribute("action").text.size(), huge.size());
    EXPECT_GT(driver.GetDocument().Body()->InnerHtml().size(), 2 * huge.size());
}

TEST(HostilePageTest, FramesThatFrameThemselvesEnd) {
    FrameLimits limits;
    PageDriver driver(limits);
    driver.AddPage("http://e.example/a.html", "<iframe src=b.html></iframe><iframe src=a.html></iframe>");
    driver.AddPage("http://e.example/b.html", "<iframe src=a.html></iframe><iframe src=b.html?again></iframe>");
    driver.AddPage("http://e.example/b.html?again", "<iframe src=b.html?again2></iframe>");
    driver.Load("<iframe src=a.html></iframe><iframe src=a.html></iframe>", "http://e.example/a.html");
    // Count every window reached; the limits bound the count and the depth.
    int windows = 0;
    int deepest = 0;
    std::vector<std::pair<const Window*, int>> stack{{&driver.TopWindow(), 0}};
    while (!stack.empty()) {
        auto [window, depth] = stack.back();
        stack.pop_back();
        ++windows;
        deepest = std::max(deepest, depth);
        for (const auto& frame : window->GetDocument().Frames())
            stack.push_back({frame.get(), depth + 1});
    }
    EXPECT_LE(windows, limits.maxFrames + 1);
    EXPECT_LE(deepest, limits.maxDepth + 1);
}

// Sixteen frames of 8 MB: the page and its frames share one byte budget, and every frame left out is named.
TEST(HostilePageTest, FramesShareOneByteBudget) {
    FrameLimits limits;
    PageDriver driver(limits);
    const std::string big = "<p>" + std::string(8u * 1024 * 1024 - 10, 'x') + "</p>";
    std::string page;
    for (int i = 0; i < 16; ++i) {
        driver.AddPage("http://e.example/f" + std::to_string(i) + ".html", big);
        page += "<iframe src=f" + std::to_string(i) + ".html></iframe>";
    }
    page += "<iframe src=missing.html></iframe>";
    driver.Load(page, "http://e.example/");
    const auto& frames = driver.GetDocument().Frames();
    ASSERT_EQ(frames.size(), 17u);
    std::size_t loaded = 0;
    for (const auto& frame : frames)
        loaded += frame->GetDocument().Body() ? frame->GetDocument().Body()->InnerHtml().size() : 0;
    EXPECT_LE(loaded, limits.maxPageBytes);
    EXPECT_EQ(frames[0]->GetDocument().Body()->InnerHtml().size(), big.size());
    const auto& leftOut = driver.TopWindow().FramesLeftOut();
    ASSERT_EQ(leftOut.size(), 16u); // all but the first, the last of them because it does not exist
    EXPECT_EQ(leftOut[0].rfind("http://e.example/f1.html: ", 0), 0u) << leftOut[0];
    EXPECT_EQ(leftOut.back().rfind("http://e.example/missing.html: not loaded", 0), 0u) << leftOut.back();
    // The next page starts with the whole budget again.
    driver.Load("<iframe src=f3.html></iframe>", "http://e.example/");
    EXPECT_TRUE(driver.TopWindow().FramesLeftOut().empty());
}

TEST(HostilePageTest, FrameFloodIsCapped) {
    std::string page;
    for (int i = 0; i < 5000; ++i)
        page += "<iframe src=f" + std::to_string(i) + ".html></iframe>";
    FrameLimits limits;
    PageDriver driver(limits);
    driver.Load(page, "http://e.example/");
    EXPECT_EQ(driver.GetDocument().Frames().size(), static_cast<std::size_t>(limits.maxFrames));
    // A page written anew counts its own frames only, however often it is written.
    for (int round = 0; round < 3; ++round) {
        driver.GetDocument().Write(page);
        driver.GetDocument().Close();
        EXPECT_EQ(driver.GetDocument().Frames().size(), static_cast<std::size_t>(limits.maxFrames)) << round;
    }
}

} // namespace
