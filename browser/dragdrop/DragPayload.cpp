/*
 * Starts a text drag and reports any drag that fails. RunDrag puts the text in a new global block,
 * hands that block to a TDataObject that owns it, and makes a TDropSource to carry the hint. It
 * holds the dragged key in a DraggedKeyScope while DoDragDrop runs. DragText turns any exception
 * into E_UNEXPECTED and shows an error box for every result other than a drop or a cancel.
 */
#include "browser/dragdrop/DragPayload.h"

#include "browser/dragdrop/DraggedKey.h"
#include "browser/dragdrop/GlobalText.h"
#include "browser/dragdrop/TDataObject.h"
#include "browser/dragdrop/TDropSource.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/MessageBox.h"

#include <exception>

namespace ovra {
namespace {

HRESULT RunDrag(std::string_view text, std::string hintText, std::string draggedKey) {
    STGMEDIUM medium;
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = StringToGlobal(text);
    // A null block returns E_OUTOFMEMORY, which ReportFailure shows as "Out of memory".
    if (!medium.hGlobal)
        return E_OUTOFMEMORY; // no drag can start
    // From here the data object owns the block and frees it with its last reference. The count of
    // 1 gives its format enumerator a single position.
    const ComPtr<TDataObject> data = MakeCom<TDataObject>(DragPayloadFormat(), medium, 1);
    const ComPtr<TDropSource> source = MakeCom<TDropSource>();
    source->SetHintText(std::move(hintText));
    uint32_t effect = DROPEFFECT_NONE;
    // Destroyed before data and source, so the key is emptied as soon as DoDragDrop returns or
    // throws.
    const DraggedKeyScope dragged(std::move(draggedKey));
    return DoDragDrop(data.Get(), source.Get(), kDragPayloadEffects, &effect);
}

void ReportFailure(NativeWindow* owner, HRESULT result) {
    MessageBoxRequest box;
    box.owner = owner;
    box.text = result == E_OUTOFMEMORY ? "Out of memory" : "Something bad happened";
    box.caption = "Error";
    box.buttons = MsgButtons::Ok;
    box.icon = MsgIcon::Error;
    (void)ShowMessageBox(box);
}

} // namespace

FORMATETC DragPayloadFormat() {
    return FORMATETC{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

HRESULT DragText(NativeWindow* owner, std::string_view text, std::string hintText, std::string draggedKey) {
    HRESULT result = E_UNEXPECTED;
    try {
        result = RunDrag(text, std::move(hintText), std::move(draggedKey));
    } catch (const std::exception&) {
        result = E_UNEXPECTED;
    }
    // Only a drop or a cancel is a normal end; E_UNEXPECTED from a caught exception is reported
    // too.
    if (result != DRAGDROP_S_DROP && result != DRAGDROP_S_CANCEL) {
        try {
            ReportFailure(owner, result);
        } catch (const std::exception&) {
            // the box could not be shown; the window goes on
        }
    }
    return result;
}

} // namespace ovra
