#pragma once
// The page model of a browser window as the mirror of a live page that a real browser engine shows. The
// engine reports what happens on its page; the mirror keeps the window's page model, its frames, browser
// objects, Busy and ReadyState in step, and gathers what the add-on changed for the engine to push back.
//
//   BeginNavigation ──> (busy, loading) ──> CompleteNavigation ──> (complete) ──> events, updates,
//        ^                                          │ same document again: no new load        frame loads
//        └──────────────────────────────────────────┘
//
// BeforeNavigate2 and DocumentComplete come once per real load: a page that only changed (a script added
// fields, a frame loaded a page of its own) is updated in place and announces no new page, since
// DocumentComplete reconnects the add-on's sinks and runs the automatic fill.
//
// Nothing a page reports is trusted beyond the event itself: an event names an element of a frame the
// mirror knows, of a kind that can have that event (a submit comes from a form, field events from fields);
// anything else is refused.

#include "platform/dom/PageSnapshot.h"
#include "platform/dom/PageTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ovra {

class BrowserWindow;
class Element;
class Window;

// One frame of the live page: the top page (key 0) or a frame inside it.
struct LiveFrame {
    int key = 0;                    // the engine's number for the frame, stable while the page lives
    int parentKey = -1;             // the frame holding it; -1 for the top page
    std::uint32_t frameElement = 0; // its frame element in the parent's page
    // False for a frame of another origin than the top page: it is shown with an empty page and never
    // filled, since its page could read and fake what it reports.
    bool readable = true;
    PageSnapshot page;
    // The field of this frame's page that had the page's focus when the page was written down; 0 for none.
    std::uint32_t focused = 0;
};

// What a field shows, as the page reports it with an event.
struct LiveFieldState {
    std::string value;      // input, textarea
    bool checked = false;   // input
    int selectedIndex = -1; // select
};

struct LivePageEvent {
    int frame = 0;
    std::uint32_t node = 0;
    // The model's event; none when only the field's state changed (the page's input and change events).
    std::optional<PageEventType> type;
    std::optional<LiveFieldState> state;
    // Further fields whose state comes with the event (a submitted form's fields).
    std::vector<std::pair<std::uint32_t, LiveFieldState>> fields;
    std::optional<std::string> dropText; // a drop's data as text
};

// What the add-on changed in one frame's page since the last batch, to be applied there at once.
struct FrameBatch {
    int frame = 0;
    std::vector<PageChange> changes;
};

class PageMirror {
public:
    explicit PageMirror(BrowserWindow& window);
    PageMirror(const PageMirror&) = delete;
    PageMirror& operator=(const PageMirror&) = delete;

    // The live page starts loading a new top page: BeforeNavigate2, then busy and loading.
    void BeginNavigation(const std::string& url);
    // The live page has loaded: `documentKey` names its document. A new document becomes the window's
    // page with its frames (in the document order of their frame elements), each frame with its browser
    // object, and the events of a load follow; then the field that took the focus as the page loaded (before
    // the add-on's sinks were connected to it) takes it in the model, as a field the user focuses. The document
    // already mirrored only ends the busy state.
    void CompleteNavigation(const std::string& documentKey, const std::vector<LiveFrame>& frames,
                            const std::string& type = "HTML Document");
    // A frame loaded a page of its own after the page's load (a frame that navigated, or one a script
    // added): its page is replaced or added, and its browser object announces the load.
    void FrameLoaded(const LiveFrame& frame);
    // The page of a frame changed in place. Frames whose frame element left the page leave with it.
    UpdateCount Update(int frame, std::span<const PageUpdate> updates);
    // A page event: the live state is written into the model (not logged as the add-on's change), then
    // the event is delivered through the model with the window's context current. False when refused.
    bool HandleEvent(const LivePageEvent& event);

    // What the add-on changed, per frame whose page can be written to; the log of each is emptied.
    [[nodiscard]] std::vector<FrameBatch> TakeBatches();
    // The engine reports changes that met nodes its page no longer has.
    void CountSkipped(int changes) { m_skipped += changes; }
    [[nodiscard]] int SkippedChanges() const { return m_skipped; }

    [[nodiscard]] const std::string& DocumentKey() const { return m_documentKey; }
    // The page window of a frame; null for a key the mirror does not know.
    [[nodiscard]] Window* FrameWindow(int key) const;
    // The element of a frame's page with that id; null when there is none.
    [[nodiscard]] Element* FindElement(int frame, std::uint32_t node) const;
    // The element the last context-menu event came from, while its page is shown; else null.
    [[nodiscard]] Element* ContextElement() const;

private:
    struct Frame {
        std::shared_ptr<Window> window;
        int parentKey = -1;
        std::uint32_t frameElement = 0;
        bool readable = true;
    };

    void LoadFrame(Window& window, const LiveFrame& frame);
    void AddFrames(int parentKey, const std::vector<LiveFrame>& frames);
    // The parent's frame windows anew, in the order of their frame elements that are still in its page.
    void RelistFrames(int parentKey);

    BrowserWindow& m_window;
    std::string m_documentKey;
    std::map<int, Frame> m_frames;
    int m_skipped = 0;
    Element* m_contextElement = nullptr;
    std::weak_ptr<void> m_contextPage;
};

} // namespace ovra
