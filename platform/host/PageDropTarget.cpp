#include "platform/host/PageDropTarget.h"

#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/host/BrowserHost.h"

#include <exception>

namespace ovra {

HRESULT DropTextOnPage(const BrowserHost& host, BrowserWindow& window, Element& field, std::string_view text) {
    if (!TakesText(field))
        return E_INVALIDARG;
    ScopedWindowContext scope(host.Options().context, window.Context());
    try {
        DropTextOnField(field, text);
        return S_OK;
    } catch (const std::exception&) {
        return E_UNEXPECTED;
    }
}

PageDropTarget::PageDropTarget(const BrowserHost& host, BrowserWindow& window, Element& field)
    : m_host(host), m_window(window), m_page(field.OwnerDocument().shared_from_this()), m_field(field) {}

uint32_t PageDropTarget::Offer(uint32_t allowed) const {
    if (!m_hasText || !TakesText(m_field))
        return DROPEFFECT_NONE;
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
    const HRESULT hr = DropTextOnPage(m_host, m_window, m_field, *text);
    if (hr == S_OK)
        *effect = (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : (allowed & DROPEFFECT_MOVE);
    return hr == E_INVALIDARG ? S_OK : hr;
}

} // namespace ovra
