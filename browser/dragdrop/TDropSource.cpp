#include "browser/dragdrop/TDropSource.h"

#include "core/ColorRoutines.h"
#include "core/SecureWipe.h"
#include "core/Settings.h"
#include "platform/ui/DragDrop.h"

namespace ovra {
namespace {

// The hint is offset so that it never sits under the cursor's own picture.
constexpr int kHintOffset = 15;

} // namespace

TDropSource::TDropSource() : m_hintWindow(CreateHintWindow()) {
    m_hintWindow->SetColor(ColorToRGB(static_cast<ColorValue>(RegReadInteger("Drag&Drop Window", kSectionColor))));
}

TDropSource::~TDropSource() {
    m_hintWindow->ReleaseHandle();
    SecureWipe(m_hintText); // a generated password is dragged with itself as the hint
}

void TDropSource::SetHintText(std::string text) {
    SecureWipe(m_hintText);
    m_hintText = std::move(text);
}

void TDropSource::MoveHint(int x, int y) {
    if (m_hintText.empty())
        return;
    HintRect rect = m_hintWindow->CalcHintRect(m_hintText);
    rect = {x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
    m_hintWindow->ActivateHint(rect, m_hintText);
}

HRESULT TDropSource::QueryContinueDrag(bool escapePressed, uint32_t keyState) {
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON))
        return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT TDropSource::GiveFeedback(uint32_t) {
    const POINTL cursor = GetCursorPos();
    MoveHint(cursor.x + kHintOffset, cursor.y + kHintOffset);
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

} // namespace ovra
