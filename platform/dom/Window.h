#pragma once
// A browser window of the page model: the top window of a page or the window of one frame. It shows one
// document, holds the event object while an event is delivered, and knows how to fetch the pages of its
// frames.

#include "platform/dom/PageEvents.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

class Document;
class Window;
namespace detail {
class PageSnapshotBuilder;
}

// Where the pages of frames come from: the text of an address, or nothing when it cannot be had.
using PageFetcher = std::function<std::optional<std::string>(const std::string& url)>;

// Called for each frame window once its page is loaded (also when `close` reloads the frames of a written
// page): the host gives the frame its browser object here.
using FrameHook = std::function<void(Window& frame)>;

struct FrameLimits {
    int maxDepth = 4;   // frames nested deeper get an empty document
    int maxFrames = 64; // frames of one page beyond this get no window at all
    // The HTML of a page and all its frames together: a frame whose page would exceed what is left gets an
    // empty document, so that a page of many large frames cannot take the memory of the machine.
    std::size_t maxPageBytes = 16u * 1024 * 1024;
};

class Window : public std::enable_shared_from_this<Window> {
public:
    // A top window. `fetcher` may be empty: frames then show empty documents.
    static std::shared_ptr<Window> CreateTop(PageFetcher fetcher = {}, FrameLimits limits = {},
                                             FrameHook onFrameLoaded = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Replaces the document with the page parsed from `html` (Windows-1252) at address `url`, and loads
    // its frames. A frame whose address is already shown by this window or one above it is not fetched
    // again: it shows an empty document, so a page that frames itself ends.
    void Load(std::string_view html, std::string url);

    // The frames of the whole page (this window's top page) that were left out at its last load, one line
    // each: address and why (frame limit, nesting, byte budget, or a page that could not be fetched in time).
    [[nodiscard]] const std::vector<std::string>& FramesLeftOut() const;

    [[nodiscard]] Document& GetDocument() const { return *m_document; }
    [[nodiscard]] std::shared_ptr<Document> SharedDocument() const { return m_document; }
    // The window of the frame that holds this one; null for a top window.
    [[nodiscard]] Window* Parent() const { return m_parent; }
    // The frame or iframe element that shows this window in its parent's page; null for a top window, a
    // mirrored frame, or once that page is gone.
    [[nodiscard]] const Element* FrameElement() const { return m_frameOwner.expired() ? nullptr : m_frameElement; }
    // The window's `event`: set only while an event is delivered.
    [[nodiscard]] const PageEvent* Event() const { return m_event; }

    // The slots the COM facade keeps its object and the host's browser object of this window in.
    std::shared_ptr<void>& FacadeSlot() const { return m_facade; }
    std::shared_ptr<void>& BrowserSlot() const { return m_browser; }

private:
    friend void FireEvent(Element&, PageEventType, std::optional<std::string>);
    friend class Document;
    friend class detail::PageSnapshotBuilder;
    struct Shared;
    Window(std::shared_ptr<Shared> shared, Window* parent, int depth);
    void StartPage();
    void LoadFrames();
    // After `write`/`close` replaced the document: its frames anew, the old ones no longer counted.
    void ReloadFrames();
    [[nodiscard]] bool ShowsOrFrames(const std::string& url) const;

    std::shared_ptr<Shared> m_shared;
    Window* m_parent;
    int m_depth;
    std::shared_ptr<Document> m_document;
    std::weak_ptr<Document> m_frameOwner; // the document of the frame element (its elements live as long)
    const Element* m_frameElement = nullptr;
    const PageEvent* m_event = nullptr;
    mutable std::shared_ptr<void> m_facade;
    mutable std::shared_ptr<void> m_browser;
};

} // namespace ovra
