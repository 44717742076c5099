#pragma once
// A form as localisation sees it: components found by name, string properties set by the names the language
// files use ("Caption", "Hint", "Text", ...), and tree views whose nodes are counted in display order.
// platform/ui/qt adapts Qt widgets to it; the logic that applies language files knows nothing of Qt.

#include <optional>
#include <string>
#include <string_view>

namespace ovra {

class LocalizableComponent {
public:
    virtual ~LocalizableComponent() = default;
    // The value of the string property named `property` (matched without case); none when the component has
    // no string property of that name (a property of another type counts as none). Text is Windows-1252.
    [[nodiscard]] virtual std::optional<std::string> StringProperty(std::string_view property) const = 0;
    // Sets a property that StringProperty knows.
    virtual void SetStringProperty(std::string_view property, std::string_view value) = 0;
    [[nodiscard]] virtual bool IsTreeView() const = 0;
    // Sets the text of the node at `index`, counting every node from 0, each parent before its children.
    // Throws std::out_of_range naming the tree and the index when there is no such node.
    virtual void SetTreeNodeText(int index, std::string_view text) = 0;
};

class LocalizableForm : public LocalizableComponent {
public:
    // The form's component name, for example "AboutBox" or "VBandLinksForm_1".
    [[nodiscard]] virtual std::string Name() const = 0;
    // The component of the form whose name equals `name` without regard to case; null when it has none.
    [[nodiscard]] virtual LocalizableComponent* FindComponent(std::string_view name) = 0;
};

} // namespace ovra
