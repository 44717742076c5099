#pragma once
// What an element's own markup says about whether the user can see it, read without layout: the hidden
// attribute and the inline styles that take a box out of sight. Pages hide fields this way to collect
// values the user never sees. Style sheets are not read: a field hidden only by a class counts as seen.

#include "platform/dom/InlineStyle.h"

namespace ovra {

struct MarkupHiding {
    // The element and everything inside it are out of sight, whatever they say themselves: the hidden
    // attribute, display none, opacity 0, a position far to the left or above the page, or a box of zero
    // width or height that clips its content.
    bool hidesTree = false;
    // Only the element's own box is out of sight (zero width or height); content that overflows it shows.
    bool hidesSelf = false;
    // The visibility property is inherited, and an element inside a hidden one can show itself again.
    enum class Visibility { Inherit, Visible, Hidden };
    Visibility visibility = Visibility::Inherit;
};

[[nodiscard]] MarkupHiding ReadMarkupHiding(bool hiddenAttribute, const InlineStyle& style);

} // namespace ovra
