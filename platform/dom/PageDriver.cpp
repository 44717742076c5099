/*
 * The driver owns a top window whose frame fetcher looks an address up first among the pages given
 * to AddPage, and only then on disk, and only when the shown page is itself a file: address. Load
 * calls Reset before the window takes the new markup. LoadFile turns a path into an absolute file:
 * address, so its frames pass the local-page check. Find turns a miss of FindNamedElement into
 * PageError.
 */
#include "platform/dom/PageDriver.h"

#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/PageError.h"
#include "platform/fs/Files.h"

#include <stdexcept>

namespace ovra {

PageDriver::PageDriver(FrameLimits limits, FrameHook onFrameLoaded) {
    m_window = Window::CreateTop(
        [this](const std::string& url) -> std::optional<std::string> {
            // Registered pages win over the disk, even for a file: address.
            if (const auto it = m_pages.find(url); it != m_pages.end())
                return it->second;
            // Like a browser, only a page that is itself a local file may frame local files.
            const bool localPage = m_window->GetDocument().Url().rfind("file://", 0) == 0;
            if (localPage && url.rfind("file://", 0) == 0 && FileExists(url.substr(7))) {
                try {
                    return ReadFileBytes(url.substr(7));
                } catch (const std::runtime_error&) {
                    // an unreadable frame page shows as empty, as a browser shows an error page
                }
            }
            return std::nullopt;
        },
        limits, std::move(onFrameLoaded));
}

void PageDriver::AddPage(std::string url, std::string html) {
    m_pages[std::move(url)] = std::move(html);
}

void PageDriver::Load(std::string_view html, std::string url) {
    Reset();
    m_window->Load(html, std::move(url));
}

void PageDriver::LoadFile(const std::filesystem::path& path) {
    // The address must be absolute so that frames given by file: address resolve from the same
    // place.
    const auto absolute = std::filesystem::absolute(path);
    std::string bytes;
    try {
        bytes = ReadFileBytes(absolute.string());
    } catch (const std::runtime_error& error) {
        // Read errors become PageError, so callers catch one type for every load failure.
        throw PageError(std::string("cannot load page: ") + error.what());
    }
    Load(bytes, "file://" + absolute.string());
}

Document& PageDriver::GetDocument() const {
    return m_window->GetDocument();
}

Element& PageDriver::Find(std::string_view name, int occurrence) const {
    if (Element* found = FindNamedElement(GetDocument(), name, occurrence))
        return *found;
    throw PageError("the page has no element named '" + std::string(name) + "'");
}

} // namespace ovra
