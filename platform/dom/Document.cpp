/*
 * Document's members that do real work: the enclosing-form table built on first ask, a title
 * change logged when the add-on makes it, and write/close, which rebuild the tree from the
 * gathered markup and log the write.
 */
#include "platform/dom/Document.h"

#include "platform/dom/EnclosingForms.h"
#include "platform/dom/PageTreeBuilder.h"
#include "platform/dom/Window.h"

namespace ovra {

Document::Document(Window& window) : m_window(&window) {}

Document::~Document() = default;

Element* Document::EnclosingFormAt(std::size_t index) const {
    // Built from `all` at the first ask and kept until `all` is rebuilt.
    if (!m_enclosingForms)
        m_enclosingForms = std::make_unique<detail::EnclosingForms>(m_all);
    return m_enclosingForms->At(index);
}

std::string Document::Title() const {
    return m_title;
}

void Document::SetTitle(std::string_view title, ChangeSource source) {
    m_title = title;
    if (source == ChangeSource::AddOn)
        RecordChange({PageChange::kNoElement, "title", m_title});
}

void Document::Write(std::string_view html) {
    m_writing = true;
    m_written += html;
}

void Document::Close() {
    if (!m_writing)
        return;
    // The buffer is emptied and writing ends before the build, so the next `write` starts fresh
    // markup.
    const std::string html = std::exchange(m_written, {});
    m_writing = false;
    const std::string title = m_title;
    detail::PageTreeBuilder::Build(*this, html);
    // Markup that sets no title keeps the title the document had before.
    if (m_title.empty())
        m_title = title;
    RecordChange({PageChange::kNoElement, "write", html});
    if (m_window)
        m_window->ReloadFrames();
}

} // namespace ovra
