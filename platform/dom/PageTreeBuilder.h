#pragma once
// Builds a document's element tree from HTML text with the HTML5 parser (internal to the page model).

#include <string_view>

namespace ovra {

class Document;
class Element;

namespace detail {

class PageTreeBuilder {
public:
    // Replaces the document's tree by the page parsed from `html` (Windows-1252). The previous tree is
    // retired, not freed, so that elements handed out earlier stay valid. Frame windows are not loaded.
    static void Build(Document& document, std::string_view html);
    // Enters an element that has just taken its place in document order into the document's forms, or as
    // its title element or body when it is the first such.
    static void NoteLandmark(Document& document, Element& element);

private:
    static void InitialiseState(Element& element, Element* form, Element* select);
    static void FinishSelections(Document& document);
};

} // namespace detail
} // namespace ovra
