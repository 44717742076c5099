#pragma once
// A field of a browser window's page as a drop target: a text dropped onto it goes to the page as the user's
// drop, through the user's input into the window's page (the page model, or the view of the browser engine
// that shows the page), so that the page, the add-on's page handlers and the model hear it as they hear every
// other input of that window.

#include "platform/com/ComObject.h"
#include "platform/com/DataTransfer.h"

#include <memory>

namespace ovra {

class Document;
class Element;
class UserInput;

// The drop target over one field: it offers to copy a text (CF_TEXT) and takes the drop as UserInput::DropText.
// A field that takes no text refuses the drop (no effect); a drop the page fails is E_UNEXPECTED, never an
// error raised into the caller's event loop.
class PageDropTarget final : public ComObject<IDropTarget> {
public:
    PageDropTarget(UserInput& input, Element& field);

    HRESULT DragEnter(IDataObject* data, uint32_t keyState, POINTL point, uint32_t* effect) override;
    HRESULT DragOver(uint32_t keyState, POINTL point, uint32_t* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, uint32_t keyState, POINTL point, uint32_t* effect) override;

private:
    [[nodiscard]] uint32_t Offer(uint32_t allowed) const;

    UserInput& m_input;
    std::shared_ptr<Document> m_page; // the field's page stays while the drag is over it
    Element& m_field;
    bool m_hasText = false;
};

} // namespace ovra
