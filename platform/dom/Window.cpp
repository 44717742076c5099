/*
 * Builds the top window of a page and the windows of its frames, all sharing one Shared record of
 * fetcher, limits, frame hook and page-wide counters. Load replaces a window's document and then
 * LoadFrames gives each frame or iframe element a child window. It fetches that frame's page
 * within the limits and loads it, which recurses into that page's frames depth first. Only a top
 * window resets the counters, so the frame and byte budgets cover the whole page. Each frame left
 * out adds a line to leftOut.
 */
#include "platform/dom/Window.h"

#include "platform/dom/Document.h"
#include "platform/dom/PageTreeBuilder.h"

namespace ovra {

namespace {

// The address a frame's "src" names, seen from the page at `base`.
std::string ResolveAddress(const std::string& base, const std::string& ref) {
    const auto colon = ref.find(':');
    // A colon before any of "/?#" marks a scheme: "mailto:x" stays as it is, while "a/b:c" is
    // resolved.
    if (colon != std::string::npos && ref.find_first_of("/?#") > colon)
        return ref; // has its own scheme
    const auto schemeEnd = base.find("://");
    if (ref.rfind("//", 0) == 0)
        return (schemeEnd == std::string::npos ? std::string("http:") : base.substr(0, schemeEnd + 1)) + ref;
    if (!ref.empty() && ref[0] == '/') {
        if (schemeEnd == std::string::npos)
            return ref;
        const auto hostEnd = base.find('/', schemeEnd + 3);
        return base.substr(0, hostEnd) + ref;
    }
    const auto lastSlash = base.rfind('/');
    return (lastSlash == std::string::npos ? std::string{} : base.substr(0, lastSlash + 1)) + ref;
}

} // namespace

struct Window::Shared {
    PageFetcher fetcher;
    FrameLimits limits;
    FrameHook onFrameLoaded;
    int frames = 0;
    std::size_t bytes = 0; // HTML of the page and its frames loaded so far
    std::vector<std::string> leftOut;
};

std::shared_ptr<Window> Window::CreateTop(PageFetcher fetcher, FrameLimits limits, FrameHook onFrameLoaded) {
    auto shared = std::make_shared<Shared>();
    shared->fetcher = std::move(fetcher);
    shared->limits = limits;
    shared->onFrameLoaded = std::move(onFrameLoaded);
    // The constructor is private, so the window is created with new here.
    return std::shared_ptr<Window>(new Window(std::move(shared), nullptr, 0));
}

Window::Window(std::shared_ptr<Shared> shared, Window* parent, int depth)
    : m_shared(std::move(shared)), m_parent(parent), m_depth(depth), m_document(std::make_shared<Document>(*this)) {
    // Every window starts with an empty parsed document, so GetDocument always has one.
    detail::PageTreeBuilder::Build(*m_document, "");
}

Window::~Window() {
    // The document and the frame windows may outlive this window (the add-on may hold them).
    m_document->m_window = nullptr;
    for (const auto& frame : m_document->m_frames)
        frame->m_parent = nullptr;
}

void Window::Load(std::string_view html, std::string url) {
    // Only the top window starts the page's budgets afresh. Frames add to the counts of their top
    // page.
    if (!m_parent)
        StartPage();
    m_shared->bytes += html.size();
    // The old document and its frames may outlive this load, so they are cut loose from this
    // window.
    m_document->m_window = nullptr;
    for (const auto& frame : m_document->m_frames)
        frame->m_parent = nullptr;
    m_document = std::make_shared<Document>(*this);
    m_document->m_url = std::move(url);
    detail::PageTreeBuilder::Build(*m_document, html);
    LoadFrames();
}

void Window::ReloadFrames() {
    if (!m_parent)
        StartPage();
    LoadFrames();
}

void Window::StartPage() {
    m_shared->frames = 0;
    m_shared->bytes = 0;
    m_shared->leftOut.clear();
}

const std::vector<std::string>& Window::FramesLeftOut() const {
    return m_shared->leftOut;
}

bool Window::ShowsOrFrames(const std::string& url) const {
    for (const Window* window = this; window; window = window->m_parent)
        if (window->m_document->Url() == url)
            return true;
    return false;
}

void Window::LoadFrames() {
    Document& document = *m_document;
    for (Element* element : document.All()) {
        if (element->Tag() != "frame" && element->Tag() != "iframe")
            continue;
        const std::string* src = element->FindAttribute("src");
        // A missing or empty src shows "about:blank".
        const std::string url = src && !src->empty() ? ResolveAddress(document.Url(), *src) : "about:blank";
        // Frames beyond the count get no window at all.
        if (m_shared->frames >= m_shared->limits.maxFrames) {
            m_shared->leftOut.push_back(url + ": more than " + std::to_string(m_shared->limits.maxFrames) +
                                        " frames in the page");
            continue;
        }
        ++m_shared->frames;
        auto frame = std::shared_ptr<Window>(new Window(m_shared, this, m_depth + 1));
        frame->m_frameOwner = m_document;
        frame->m_frameElement = element;
        document.m_frames.push_back(frame);
        std::optional<std::string> html;
        // For about:blank, with no fetcher, or for an address this window or one above it already
        // shows, nothing is fetched and the frame gets an empty document.
        if (url != "about:blank" && m_shared->fetcher && !ShowsOrFrames(url)) {
            // With maxDepth 4, a frame at depth 5 is left out.
            if (frame->m_depth > m_shared->limits.maxDepth) {
                m_shared->leftOut.push_back(url + ": frames nested deeper than " +
                                            std::to_string(m_shared->limits.maxDepth));
            } else if (m_shared->bytes >= m_shared->limits.maxPageBytes) {
                m_shared->leftOut.push_back(url + ": the page's " + std::to_string(m_shared->limits.maxPageBytes) +
                                            " bytes of HTML are used up");
            } else {
                html = m_shared->fetcher(url);
                if (!html) {
                    m_shared->leftOut.push_back(url + ": not loaded (refused, failed or out of time)");
                } else if (html->size() > m_shared->limits.maxPageBytes - m_shared->bytes) {
                    m_shared->leftOut.push_back(url + ": its " + std::to_string(html->size()) +
                                                " bytes exceed what is left of the page's " +
                                                std::to_string(m_shared->limits.maxPageBytes) + " bytes of HTML");
                    html.reset();
                }
            }
        }
        // The frame's Load adds its bytes and loads its own frames before the next sibling is
        // reached.
        frame->Load(html.value_or(std::string{}), url);
        // The hook runs after the frame's inner frames were loaded and hooked.
        if (m_shared->onFrameLoaded)
            m_shared->onFrameLoaded(*frame);
    }
}

} // namespace ovra
