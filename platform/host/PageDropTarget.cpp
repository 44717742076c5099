/*
 * Lets a dragged text land in one page field. DragEnter checks once whether the data offers
 * CF_TEXT, DragOver repeats the same offer, and Drop reads the text and hands it to
 * UserInput::DropText. m_hasText carries the DragEnter answer across these calls and is cleared on
 * leave and on drop.
 */
#include "platform/host/PageDropTarget.h"

#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/host/UserInput.h"

#include <stdexcept>

namespace ovra {

PageDropTarget::PageDropTarget(UserInput& input, Element& field)
    : m_input(input), m_page(field.OwnerDocument().shared_from_this()), m_field(field) {}

uint32_t PageDropTarget::Offer(uint32_t allowed) const {
    if (!m_hasText || !TakesText(m_field))
        return DROPEFFECT_NONE;
    // Copy is preferred, then move, else nothing: allowed MOVE|LINK gives MOVE, and LINK alone
    // gives DROPEFFECT_NONE.
    if (allowed & DROPEFFECT_COPY)
        return DROPEFFECT_COPY;
    return allowed & DROPEFFECT_MOVE;
}

HRESULT PageDropTarget::DragEnter(IDataObject* data, uint32_t, POINTL, uint32_t* effect) {
    if (!effect)
        return E_INVALIDARG;
    const FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    m_hasText = data && data->QueryGetData(&text) == S_OK;
    *effect = Offer(*effect);
    return S_OK;
}

HRESULT PageDropTarget::DragOver(uint32_t, POINTL, uint32_t* effect) {
    if (!effect)
        return E_INVALIDARG;
    *effect = Offer(*effect);
    return S_OK;
}

HRESULT PageDropTarget::DragLeave() {
    m_hasText = false;
    return S_OK;
}

HRESULT PageDropTarget::Drop(IDataObject* data, uint32_t, POINTL, uint32_t* effect) {
    if (!effect)
        return E_INVALIDARG;
    const uint32_t allowed = *effect;
    *effect = DROPEFFECT_NONE;
    const auto text = ReadTextData(data);
    m_hasText = false;
    if (!text)
        return S_OK;
    try {
        m_input.DropText(m_field, *text);
    } catch (const std::invalid_argument&) {
        return S_OK; // the input refuses a field that takes no text: the field took nothing
    } catch (const std::exception&) {
        return E_UNEXPECTED;
    }
    *effect = (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : (allowed & DROPEFFECT_MOVE);
    return S_OK;
}

} // namespace ovra
