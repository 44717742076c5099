#pragma once
// The browser window's page as a drop target: a text dropped onto one of its fields reaches the page model
// as a user's drop (the drop event, then the text added to the value), in the window's context, so that the
// add-on's page handlers hear it as they hear every other event of that window.

#include "platform/com/ComObject.h"
#include "platform/com/DataTransfer.h"

#include <memory>
#include <string_view>

namespace ovra {

class BrowserHost;
class BrowserWindow;
class Document;
class Element;

// Drops `text` (Windows-1252) onto the field of the window's page. S_OK; E_INVALIDARG for a field that takes
// no text; E_UNEXPECTED when the page fails the drop (the error is not raised into the caller's event loop).
HRESULT DropTextOnPage(const BrowserHost& host, BrowserWindow& window, Element& field, std::string_view text);

// The drop target over one field: it offers to copy a text (CF_TEXT) and takes the drop as DropTextOnPage.
class PageDropTarget final : public ComObject<IDropTarget> {
public:
    PageDropTarget(const BrowserHost& host, BrowserWindow& window, Element& field);

    HRESULT DragEnter(IDataObject* data, uint32_t keyState, POINTL point, uint32_t* effect) override;
    HRESULT DragOver(uint32_t keyState, POINTL point, uint32_t* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, uint32_t keyState, POINTL point, uint32_t* effect) override;

private:
    [[nodiscard]] uint32_t Offer(uint32_t allowed) const;

    const BrowserHost& m_host;
    BrowserWindow& m_window;
    std::shared_ptr<Document> m_page; // the field's page stays while the drag is over it
    Element& m_field;
    bool m_hasText = false;
};

} // namespace ovra
