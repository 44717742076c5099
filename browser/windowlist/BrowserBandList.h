#pragma once
// BrowserBandList: the process-wide list through which the objects of one browser window (its tool band,
// toolbar form, the two explorer bars and the command-bar button) find each other. One node per browser
// window, keyed by the window's browser object; each writer fills its own slot of that node and makes the
// node when there is none yet. A node holds a reference to its browser, so a later window can never be
// taken for it, and it goes as soon as its last slot is emptied.
//
// Every walk and change is serialised; readers get a copy of the node, so no walk shares a cursor.

#include "platform/com/ComPtr.h"

#include <mutex>
#include <optional>
#include <vector>

namespace ovra {

class TToolBandForm;
class TVBandLinksForm;
class TVBandFormsForm;

// One node: the browser window's forms, each nil when that form does not exist.
struct TBrowserBands {
    ComPtr<IUnknown> Browser; // the browser's identity (its IUnknown)
    TToolBandForm* ToolBandForm = nullptr;
    TVBandLinksForm* LinksForm = nullptr;
    TVBandFormsForm* FormsForm = nullptr;
};

class BrowserBandList {
public:
    // The process's list.
    static BrowserBandList& Get();

    BrowserBandList() = default;
    BrowserBandList(const BrowserBandList&) = delete;
    BrowserBandList& operator=(const BrowserBandList&) = delete;

    // Fill or clear (nullptr) one slot of the browser's node. A node is made, at the head of the list, for
    // a form of a browser that has none; a node whose slots are all nil afterwards is removed. A null or
    // identity-less browser is passed over.
    void SetToolBandForm(IUnknown* browser, TToolBandForm* form);
    void SetLinksForm(IUnknown* browser, TVBandLinksForm* form);
    void SetFormsForm(IUnknown* browser, TVBandFormsForm* form);

    // A copy of the node of that browser (the first match from the head), or nullopt.
    [[nodiscard]] std::optional<TBrowserBands> FindByBrowser(IUnknown* browser) const;
    // A copy of the node whose ToolBandForm is `form` (not null), or nullopt.
    [[nodiscard]] std::optional<TBrowserBands> FindByToolBandForm(const TToolBandForm* form) const;
    // Every node, head first.
    [[nodiscard]] std::vector<TBrowserBands> Nodes() const;
    // Frees every node (at library unload).
    void Clear();

private:
    template <class Form> void SetSlot(IUnknown* browser, Form* TBrowserBands::*slot, Form* form);

    mutable std::mutex m_mutex;
    std::vector<TBrowserBands> m_nodes; // the head first
};

} // namespace ovra
