/*
 * Mirrors a live page, reported frame by frame under integer keys, into the window's page model.
 * CompleteNavigation rebuilds the model from a list of frame snapshots, AddFrames and FrameLoaded
 * grow the frame tree, Update applies changes to one frame, and RelistFrames matches each parent's
 * frame windows to the frame elements its document holds. HandleEvent carries page events back in,
 * writing field states before firing the event, and TakeBatches returns the model's own changes
 * per readable frame. m_frames maps each key to its window, parent key, frame element node and
 * readability, with key 0 for the top page.
 */
#include "platform/host/PageMirror.h"

#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageError.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/BrowserWindow.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {

namespace {

// What a frame of another origin shows in the model: an empty page at its address.
PageSnapshot BlankPage(const std::string& url) {
    // Node ids 1 to 3 make html the root with head and body as its children; html's parent keeps
    // its default value.
    PageSnapshot page{url, {}};
    SnapshotNode html, head, body;
    html.id = 1;
    html.tag = "html";
    head.id = 2;
    head.parent = 1;
    head.tag = "head";
    body.id = 3;
    body.parent = 1;
    body.tag = "body";
    page.nodes = {html, head, body};
    return page;
}

bool IsFrameElement(const Element& element) {
    return element.Tag() == "iframe" || element.Tag() == "frame";
}

// The field's state as the page shows it, written as the mirror's own change (not logged).
void WriteState(Element& field, const LiveFieldState& state) {
    try {
        if (field.Tag() == "select") {
            // Each kind of field takes only its own part of the state: a list the index, a
            // checkbox or radio the checked flag, a text field the value converted to the model's
            // text.
            field.SetSelectedIndex(state.selectedIndex, ChangeSource::Mirror);
        } else if (field.Tag() == "input" && (field.Type() == "checkbox" || field.Type() == "radio")) {
            field.SetChecked(state.checked, ChangeSource::Mirror);
        } else if (field.Tag() == "input" || field.Tag() == "textarea") {
            field.SetValue(PageToAnsi(state.value), ChangeSource::Mirror);
        }
    } catch (const PageError&) {
        // a fault injected into the model: the model keeps what it had
    }
}

// The page side numbers its frames from 1; 0 is the top page and -1 stands for "no parent" of the top page.
// A frame may take neither marker: a frame keyed as the top's parent would make the top page its child, and
// the top page would leave with that frame.
bool IsFrameKey(int key) {
    return key > 0;
}

// Submit reaches only a form, a context menu any element, a click none, and every other type, and
// an event with no type, only form controls.
bool AcceptsEvent(const Element& element, const std::optional<PageEventType>& type) {
    if (type == PageEventType::Submit)
        return element.Tag() == "form";
    if (type == PageEventType::ContextMenu)
        return true;
    if (type == PageEventType::Click)
        return false; // the model's driver raises clicks, the mirror does not
    return element.IsFormControl();
}

} // namespace

PageMirror::PageMirror(BrowserWindow& window) : m_window(window) {}

void PageMirror::BeginNavigation(const std::string& url) {
    (void)m_window.BeginLoad(url);
}

void PageMirror::LoadFrame(Window& window, const LiveFrame& frame) {
    LoadSnapshot(window, frame.readable ? frame.page : BlankPage(frame.page.url));
}

void PageMirror::CompleteNavigation(const std::string& documentKey, const std::vector<LiveFrame>& frames,
                                    const std::string& type) {
    BrowserWindow& window = m_window;
    if (window.m_closed)
        return;
    // A second completion of the document already shown keeps the model and only marks the window
    // ready and not busy.
    if (documentKey == m_documentKey && window.m_page) {
        window.m_readyState = READYSTATE_COMPLETE;
        window.m_busy = false;
        return;
    }
    const auto top = std::find_if(frames.begin(), frames.end(), [](const LiveFrame& f) { return f.key == 0; });
    // The top page is always read; a list without it shows an empty page.
    static const PageSnapshot kNoPage;
    const PageSnapshot& page = top == frames.end() ? kNoPage : top->page;
    m_documentKey = documentKey;
    m_contextElement = nullptr;
    // The old page is released and the frame table cleared before the new top window is built, so
    // no frame of the old page survives into the new tree.
    window.ReleasePage();
    m_frames.clear();
    window.m_page = Window::CreateTop();
    SetWindowBrowser(*window.m_page, ComPtr<IUnknown>(window.m_browser->Identity()));
    LoadSnapshot(*window.m_page, page);
    // The top entry takes parent key -1 and frame element 0 and is always readable; AddFrames(0,
    // …) then attaches its children recursively.
    m_frames[0] = {window.m_page, -1, 0, true};
    window.m_type = type;
    window.m_url = page.url;
    window.m_navigationError.clear();
    AddFrames(0, frames);
    window.CompleteLoad();
    for (const LiveFrame& frame : frames) {
        // m_documentKey changes only in CompleteNavigation, so this check skips the focus replay
        // once a nested navigation during CompleteLoad has replaced the page; only the first
        // focused frame found gets Focus.
        if (frame.focused && m_frames.count(frame.key) && m_documentKey == documentKey) {
            LivePageEvent focus;
            focus.frame = frame.key;
            focus.node = frame.focused;
            focus.type = PageEventType::Focus;
            (void)HandleEvent(focus);
            break;
        }
    }
}

void PageMirror::AddFrames(int parentKey, const std::vector<LiveFrame>& frames) {
    const auto parent = m_frames.find(parentKey);
    if (parent == m_frames.end())
        return;
    const std::shared_ptr<Window> parentWindow = parent->second.window;
    for (const LiveFrame& frame : frames) {
        // Only direct children with a valid key not yet known are added; the known-key check also
        // stops a frame whose key equals its parent's from recursing without end.
        if (frame.parentKey != parentKey || !IsFrameKey(frame.key) || m_frames.count(frame.key))
            continue;
        auto window = MakeFrameWindow(*parentWindow);
        LoadFrame(*window, frame);
        m_frames[frame.key] = {window, parentKey, frame.frameElement, frame.readable};
        m_window.AttachFrameBrowser(*window);
        AddFrames(frame.key, frames);
    }
    // Relisting after the loop drops any added frame whose element is not in the parent's
    // document.
    RelistFrames(parentKey);
}

void PageMirror::RelistFrames(int parentKey) {
    const auto parent = m_frames.find(parentKey);
    if (parent == m_frames.end())
        return;
    std::vector<std::shared_ptr<Window>> listed;
    std::vector<int> kept;
    // Walking the parent document's elements in order puts the listed frame windows in document
    // order.
    for (const Element* element : parent->second.window->GetDocument().All()) {
        if (!IsFrameElement(*element))
            continue;
        for (const auto& [key, frame] : m_frames) {
            if (frame.parentKey == parentKey && frame.frameElement == element->PageNodeId()) {
                listed.push_back(frame.window);
                kept.push_back(key);
            }
        }
    }
    // Frames whose element left the page go, with the frames inside them.
    std::vector<int> gone;
    for (const auto& [key, frame] : m_frames) {
        if (frame.parentKey == parentKey && std::find(kept.begin(), kept.end(), key) == kept.end())
            gone.push_back(key);
    }
    // The list works as a stack: each removed frame pushes its own children, so the whole subtree
    // goes, and each frame's browser is detached and forgotten.
    while (!gone.empty()) {
        const int key = gone.back();
        gone.pop_back();
        for (const auto& [inner, frame] : m_frames) {
            if (frame.parentKey == key)
                gone.push_back(inner);
        }
        Window& window = *m_frames[key].window;
        SetWindowBrowser(window, nullptr);
        if (const auto found = m_window.m_frameBrowsers.find(&window); found != m_window.m_frameBrowsers.end()) {
            found->second->Detach();
            m_window.m_frameBrowsers.erase(found);
        }
        m_frames.erase(key);
    }
    SetFrameWindows(*parent->second.window, std::move(listed));
}

void PageMirror::FrameLoaded(const LiveFrame& frame) {
    if (m_window.m_closed || !IsFrameKey(frame.key))
        return;
    std::shared_ptr<Window> window;
    // A known frame reloads in place and relists its own children; a new frame needs a known,
    // readable parent.
    if (const auto known = m_frames.find(frame.key); known != m_frames.end()) {
        window = known->second.window;
        known->second.readable = frame.readable;
        LoadFrame(*window, frame);
        RelistFrames(frame.key);
    } else {
        const auto parent = m_frames.find(frame.parentKey);
        if (parent == m_frames.end() || !parent->second.readable)
            return;
        window = MakeFrameWindow(*parent->second.window);
        LoadFrame(*window, frame);
        m_frames[frame.key] = {window, frame.parentKey, frame.frameElement, frame.readable};
        m_window.AttachFrameBrowser(*window);
        RelistFrames(frame.parentKey);
        if (!m_frames.count(frame.key))
            return; // its frame element is not in the parent's page
    }
    // The frame's browser hears BeforeNavigate2 and then DocumentComplete with the frame's
    // address, only when the window has a browser for that frame.
    if (const auto browser = m_window.BrowserOf(*window)) {
        m_window.FireEvent(*browser, DISPID_BEFORENAVIGATE2, true, frame.page.url);
        m_window.FireEvent(*browser, DISPID_DOCUMENTCOMPLETE, true, frame.page.url);
    }
}

UpdateCount PageMirror::Update(int frame, std::span<const PageUpdate> updates) {
    const auto found = m_frames.find(frame);
    // An unknown or unreadable frame applies nothing: five updates give {0, 5}.
    if (found == m_frames.end() || !found->second.readable)
        return {0, static_cast<int>(updates.size())};
    const std::shared_ptr<Window> window = found->second.window;
    const UpdateCount count = ApplyPageUpdates(window->GetDocument(), updates);
    // Updates may add or remove frame elements, so the frame's children are relisted.
    RelistFrames(frame);
    return count;
}

bool PageMirror::HandleEvent(const LivePageEvent& event) {
    if (m_window.m_closed)
        return false;
    Element* element = FindElement(event.frame, event.node);
    if (!element || !AcceptsEvent(*element, event.type))
        return false;
    // The shared pointer keeps the element's document alive until the event has been fired.
    const std::shared_ptr<Document> page = element->OwnerDocument().shared_from_this();
    if (event.state && element->IsFormControl())
        WriteState(*element, *event.state);
    // Field states sent with the event are written only for fields whose form is the event's
    // element, such as the fields of a submitted form.
    for (const auto& [node, state] : event.fields) {
        Element* field = FindElement(event.frame, node);
        if (field && field->Form() == element)
            WriteState(*field, state);
    }
    // An event without a type only carries state into the model.
    if (!event.type)
        return true;
    if (event.type == PageEventType::Focus) {
        m_window.m_actions.FocusMoved(element);
    } else if (event.type == PageEventType::Blur && m_window.m_actions.Focused() == element) {
        m_window.m_actions.FocusMoved(nullptr);
    } else if (event.type == PageEventType::ContextMenu) {
        m_contextElement = element;
        m_contextPage = page;
    }
    std::optional<std::string> dropText;
    if (event.type == PageEventType::Drop)
        dropText = PageToAnsi(event.dropText.value_or(std::string()));
    ScopedWindowContext scope(m_window.m_host.Options().context, m_window.Context());
    FireEvent(*element, *event.type, std::move(dropText));
    return true;
}

std::vector<FrameBatch> PageMirror::TakeBatches() {
    std::vector<FrameBatch> batches;
    for (const auto& [key, frame] : m_frames) {
        // Changes are taken from every frame so that none pile up, but only a readable frame's
        // changes are returned.
        std::vector<PageChange> changes = frame.window->GetDocument().TakeChanges();
        if (frame.readable && !changes.empty())
            batches.push_back({key, std::move(changes)});
    }
    return batches;
}

Window* PageMirror::FrameWindow(int key) const {
    const auto found = m_frames.find(key);
    return found == m_frames.end() ? nullptr : found->second.window.get();
}

Element* PageMirror::FindElement(int frame, std::uint32_t node) const {
    const auto found = m_frames.find(frame);
    if (found == m_frames.end() || !found->second.readable)
        return nullptr;
    Node* match = FindPageNode(found->second.window->GetDocument(), node);
    return match && match->NodeKind() == Node::Kind::Element ? static_cast<Element*>(match) : nullptr;
}

Element* PageMirror::ContextElement() const {
    // The raw element pointer is given out only while the page it belongs to still exists.
    return m_contextPage.expired() ? nullptr : m_contextElement;
}

} // namespace ovra
