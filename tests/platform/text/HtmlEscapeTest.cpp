// Text written into generated HTML: markup characters are escaped, and in the system's own data a character
// that Windows-1252 cannot write stays the reference it is kept as, so that the page shows the character.

#include "platform/text/HtmlEscape.h"

#include "tests/fixtures/ScriptSamples.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(HtmlEscape, DataKeepsTheCharactersOfEveryScript) {
    for (const test::ScriptSample& sample : test::kScriptSamples) {
        EXPECT_EQ(EscapeDataHtml(sample.stored), sample.stored) << sample.script;
        EXPECT_EQ(EscapeDataHtml(std::string("<") + sample.stored + ">"), std::string("&lt;") + sample.stored + "&gt;")
            << sample.script;
    }
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
        {"<b>\"Tom's\" & Jerry</b>", "&lt;b&gt;&quot;Tom&#39;s&quot; &amp; Jerry&lt;/b&gt;"},
        {"&#233; &#1080 &amp;", "&amp;#233; &amp;#1080 &amp;amp;"}, // a writable or unfinished reference is text
        {"&#1080;&#1080;&", "&#1080;&#1080;&amp;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeDataHtml(c.text), c.html) << c.text;
    // Text that does not come from the system's files (a document shown as text) shows its bytes as they are.
    EXPECT_EQ(EscapeHtml("<&#1080;>"), "&lt;&amp;#1080;&gt;");
}

} // namespace
} // namespace ovra
