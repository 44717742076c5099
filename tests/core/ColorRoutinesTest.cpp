#include "core/ColorRoutines.h"

#include "platform/ui/Desktop.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ovra {
namespace {

TEST(ColorRoutines, ContrastColorTable) {
    struct Case {
        ColorValue color;
        ColorValue expected;
    } const cases[] = {
        {kWhite, kBlack},
        {kBlack, kWhite},
        {RGB(0, 255, 0), kBlack},     // L = 150.45
        {RGB(255, 0, 0), kWhite},     // L = 76.5
        {RGB(0, 0, 255), kWhite},     // L = 28.05
        {RGB(120, 120, 120), kWhite}, // exactly 120 is not above it
        {RGB(121, 120, 120), kBlack},
        {0xFF000000 | RGB(255, 255, 255), kBlack}, // the top byte is ignored, not resolved
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContrastColor(c.color), c.expected) << std::hex << c.color;
}

TEST(ColorRoutines, HtmlToColorTable) {
    struct Case {
        const char* text;
        ColorValue expected;
    } const cases[] = {
        {" #00ff80 ", RGB(0, 255, 128)},
        {"##abcdef", RGB(0xAB, 0xCD, 0xEF)},
        {"abcdef", RGB(0xAB, 0xCD, 0xEF)},
        {"#abc", kWhite},
        {"", kWhite},
        {"   ", kWhite},
        {"#FF000099", RGB(255, 0, 0)},        // digits after the sixth are ignored
        {"#ab#cd#ef", RGB(0xAB, 0xCD, 0xEF)}, // a leading "#" removes every one
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlToColor(c.text), c.expected) << c.text;
}

TEST(ColorRoutines, HtmlToColorRejectsNonHexDigits) {
    EXPECT_THROW((void)HtmlToColor("#12345g"), std::invalid_argument);
    EXPECT_THROW((void)HtmlToColor("red-ish"), std::invalid_argument);
    EXPECT_THROW((void)HtmlToColor("ab#cdef"), std::invalid_argument); // "#" stays unless it leads
    EXPECT_NO_THROW((void)HtmlToColor("#12345"));                      // too short: white, no digit is read
}

TEST(ColorRoutines, ColorToHtmlTable) {
    EXPECT_EQ(ColorToHtml(RGB(255, 0, 0)), "#FF0000");
    EXPECT_EQ(ColorToHtml(RGB(224, 252, 222)), "#E0FCDE");
    EXPECT_EQ(ColorToHtml(0), "#000000");
    EXPECT_EQ(HtmlToColor(ColorToHtml(RGB(1, 2, 3))), RGB(1, 2, 3));
}

class FixedDesktop final : public Desktop {
public:
    ColorValue SystemColor(int index) const override { return index == kColorInfoBk ? RGB(10, 20, 30) : 0; }
    int LogicalDpiX() const override { return 144; }
};

TEST(ColorRoutines, ColorToHtmlResolvesSystemColours) {
    // Without a desktop the classic tool-tip colour answers, never digits taken from the index.
    EXPECT_EQ(ColorToHtml(0xFF000018), "#FFFFE1");
    const auto previous = SetDesktop(std::make_shared<FixedDesktop>());
    EXPECT_EQ(ColorToHtml(0xFF000018), "#0A141E");
    SetDesktop(previous);
}

} // namespace
} // namespace ovra
