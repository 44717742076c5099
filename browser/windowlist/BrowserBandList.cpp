/*
 * Keeps one node per browser window in a mutex-guarded vector, keyed by the identity of its
 * browser object. The three setters share SetSlot, which finds or makes the node and drops it once
 * its last form slot is cleared. The finders return copies, so no caller holds the lock while
 * using a node. References to browsers leaving the list are released only after the mutex is
 * unlocked.
 */
#include "browser/windowlist/BrowserBandList.h"

#include <algorithm>

namespace ovra {
namespace {

bool Empty(const TBrowserBands& node) {
    return !node.ToolBandForm && !node.LinksForm && !node.FormsForm;
}

} // namespace

BrowserBandList& BrowserBandList::Get() {
    static BrowserBandList list;
    return list;
}

template <class Form> void BrowserBandList::SetSlot(IUnknown* browser, Form* TBrowserBands::*slot, Form* form) {
    ComPtr<IUnknown> identity = IdentityOf(browser);
    if (!identity)
        return;
    ComPtr<IUnknown> released; // a node's browser goes after the lock: its release may call back in
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_nodes.begin(), m_nodes.end(),
                                 [&](const TBrowserBands& node) { return node.Browser == identity; });
    if (it == m_nodes.end()) {
        // Clearing a slot of a browser without a node changes nothing, so no empty node is ever
        // made.
        if (!form)
            return;
        TBrowserBands node;
        node.Browser = std::move(identity);
        node.*slot = form;
        // New nodes go to the head; because existing nodes are found first, a browser never gets a
        // second node.
        m_nodes.insert(m_nodes.begin(), std::move(node));
        return;
    }
    (*it).*slot = form;
    if (Empty(*it)) {
        // Moving the reference into `released` delays its release until that local is destroyed,
        // which happens after the lock guard declared after it has unlocked.
        released = std::move(it->Browser);
        m_nodes.erase(it);
    }
}

void BrowserBandList::SetToolBandForm(IUnknown* browser, TToolBandForm* form) {
    SetSlot(browser, &TBrowserBands::ToolBandForm, form);
}

void BrowserBandList::SetLinksForm(IUnknown* browser, TVBandLinksForm* form) {
    SetSlot(browser, &TBrowserBands::LinksForm, form);
}

void BrowserBandList::SetFormsForm(IUnknown* browser, TVBandFormsForm* form) {
    SetSlot(browser, &TBrowserBands::FormsForm, form);
}

std::optional<TBrowserBands> BrowserBandList::FindByBrowser(IUnknown* browser) const {
    const ComPtr<IUnknown> identity = IdentityOf(browser);
    if (!identity)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    for (const auto& node : m_nodes)
        if (node.Browser == identity)
            return node;
    return std::nullopt;
}

std::optional<TBrowserBands> BrowserBandList::FindByToolBandForm(const TToolBandForm* form) const {
    if (!form)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    for (const auto& node : m_nodes)
        if (node.ToolBandForm == form)
            return node;
    return std::nullopt;
}

std::vector<TBrowserBands> BrowserBandList::Nodes() const {
    std::lock_guard lock(m_mutex);
    return m_nodes;
}

void BrowserBandList::Clear() {
    std::vector<TBrowserBands> released;
    std::lock_guard lock(m_mutex);
    // The nodes are moved into a local declared before the lock, so their browser references are
    // released after unlocking.
    released.swap(m_nodes);
}

} // namespace ovra
