#include "platform/dom/MarkupVisibility.h"

#include "platform/text/AnsiText.h"

#include <charconv>
#include <optional>
#include <string>

namespace ovra {

namespace {

// Further left or above than this, a box is taken as placed off the page: the usual hiding places are
// -999px to -10000px, while a visible field is at most nudged a little out of its container.
constexpr double kOffPagePixels = -1000;

// A property's value in lower case, without a trailing "!important".
std::string ValueOf(const InlineStyle& style, std::string_view property) {
    std::string value = AnsiLowerCase(style.Get(property));
    if (const auto bang = value.find('!'); bang != std::string::npos)
        value = Trim(std::string_view(value).substr(0, bang));
    return value;
}

struct Length {
    double number = 0;
    std::string unit;
};

std::optional<Length> ReadLength(std::string_view text) {
    Length length;
    const char* end = text.data() + text.size();
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [rest, error] = std::from_chars(text.data(), end, length.number);
    if (error != std::errc{})
        return std::nullopt;
    length.unit = std::string(rest, end);
    return length;
}

bool IsZero(const InlineStyle& style, std::string_view property) {
    const auto length = ReadLength(ValueOf(style, property));
    return length && length->number == 0;
}

// Lengths in units that do not depend on the layout, in pixels; nothing for the others (percentages,
// viewport units, calc()).
std::optional<double> Pixels(const Length& length) {
    if (length.unit.empty() || length.unit == "px")
        return length.number;
    if (length.unit == "em" || length.unit == "rem")
        return length.number * 16;
    if (length.unit == "pt")
        return length.number * 96 / 72;
    if (length.unit == "pc")
        return length.number * 16;
    if (length.unit == "in")
        return length.number * 96;
    if (length.unit == "cm")
        return length.number * 96 / 2.54;
    if (length.unit == "mm")
        return length.number * 96 / 25.4;
    return std::nullopt;
}

bool IsFarOff(const InlineStyle& style, std::string_view property) {
    const auto length = ReadLength(ValueOf(style, property));
    const auto pixels = length ? Pixels(*length) : std::nullopt;
    return pixels && *pixels <= kOffPagePixels;
}

bool ClipsContent(const InlineStyle& style) {
    for (const char* property : {"overflow", "overflow-x", "overflow-y"}) {
        const std::string value = ValueOf(style, property);
        if (value.find("hidden") != std::string::npos || value.find("clip") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

MarkupHiding ReadMarkupHiding(bool hiddenAttribute, const InlineStyle& style) {
    MarkupHiding hiding;
    hiding.hidesTree = hiddenAttribute;
    if (style.Empty())
        return hiding;
    const std::string display = ValueOf(style, "display");
    const auto opacity = ReadLength(ValueOf(style, "opacity"));
    const bool zeroSize = IsZero(style, "width") || IsZero(style, "height");
    hiding.hidesTree = hiding.hidesTree || display == "none" || (opacity && opacity->number <= 0) ||
                       IsFarOff(style, "left") || IsFarOff(style, "top") || (zeroSize && ClipsContent(style));
    hiding.hidesSelf = zeroSize;
    const std::string visibility = ValueOf(style, "visibility");
    if (visibility == "hidden" || visibility == "collapse")
        hiding.visibility = MarkupHiding::Visibility::Hidden;
    else if (visibility == "visible" || visibility == "initial")
        hiding.visibility = MarkupHiding::Visibility::Visible;
    return hiding;
}

} // namespace ovra
