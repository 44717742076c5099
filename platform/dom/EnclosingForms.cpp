#include "platform/dom/EnclosingForms.h"

#include "platform/dom/PageNode.h"

#include <algorithm>

namespace ovra::detail {

EnclosingForms::EnclosingForms(const std::vector<Element*>& all) {
    m_stretches.push_back({0, nullptr});
    // Document order visits a parent before its children, so the ancestors of each element are the open
    // elements that remain once those that do not hold it are closed.
    std::vector<const Element*> open;
    std::vector<Element*> forms; // the open forms, innermost last
    const auto holdInnermost = [this, &forms](std::size_t from) {
        Element* form = forms.empty() ? nullptr : forms.back();
        if (m_stretches.back().from == from)
            m_stretches.back().form = form;
        else if (m_stretches.back().form != form)
            m_stretches.push_back({from, form});
    };
    for (std::size_t index = 0; index < all.size(); ++index) {
        Element* element = all[index];
        bool closedForm = false;
        while (!open.empty() && open.back() != element->Parent()) {
            if (!forms.empty() && open.back() == forms.back()) {
                forms.pop_back();
                closedForm = true;
            }
            open.pop_back();
        }
        open.push_back(element);
        // The topmost element is never taken, even when it is a form.
        const bool isForm = element->Tag() == "form" && element->Parent() != nullptr;
        if (isForm)
            forms.push_back(element);
        if (isForm || closedForm)
            holdInnermost(index);
    }
}

Element* EnclosingForms::At(std::size_t index) const {
    const auto after = std::upper_bound(m_stretches.begin(), m_stretches.end(), index,
                                        [](std::size_t i, const Stretch& stretch) { return i < stretch.from; });
    return std::prev(after)->form;
}

} // namespace ovra::detail
