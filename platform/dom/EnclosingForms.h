#pragma once
// The form that holds each element of a document (internal to the page model): the nearest form element
// among the element itself and its ancestors, the topmost element never taken. Worked out for the whole
// document in one pass over `all`, kept as the stretches of document order that one form holds, so that
// an element's answer costs the same however deep it stands and the document keeps a few entries per form,
// not one per element.

#include <cstddef>
#include <vector>

namespace ovra {

class Element;

namespace detail {

class EnclosingForms {
public:
    // `all`: every element of a document, in document order (each element's Index() its place there).
    explicit EnclosingForms(const std::vector<Element*>& all);

    // The form that holds the element at `index` of `all`, or null.
    [[nodiscard]] Element* At(std::size_t index) const;

private:
    struct Stretch {
        std::size_t from; // the first index of `all` that the form holds innermost
        Element* form;    // null: outside any form
    };
    std::vector<Stretch> m_stretches; // ascending by `from`, starting at 0
};

} // namespace detail
} // namespace ovra
