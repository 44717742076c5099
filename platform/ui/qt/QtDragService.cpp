#include "platform/ui/qt/QtDragService.h"

#include "platform/ui/qt/QtHintWindow.h"
#include "platform/ui/qt/QtText.h"

#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>

namespace ovra {
namespace {

uint32_t KeyState() {
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    uint32_t state = 0;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    return state;
}

Qt::DropActions ToQtActions(uint32_t effects) {
    Qt::DropActions actions;
    if (effects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK)
        actions |= Qt::LinkAction;
    return actions;
}

uint32_t FromQtAction(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction:
        return DROPEFFECT_COPY;
    case Qt::MoveAction:
        return DROPEFFECT_MOVE;
    case Qt::LinkAction:
        return DROPEFFECT_LINK;
    default:
        return DROPEFFECT_NONE;
    }
}

class QtDragService final : public DragService {
public:
    HRESULT DoDragDrop(IDataObject* data, IDropSource* source, uint32_t okEffects, uint32_t* effect) override {
        // A drag the source ends before it starts (the left button is not down) drops where it began.
        if (const HRESULT hr = source->QueryContinueDrag(false, KeyState()); hr != S_OK)
            return hr;
        const auto text = ReadTextData(data);
        if (!text)
            return DV_E_FORMATETC;
        const auto activations = HintActivations();
        (void)source->GiveFeedback(okEffects); // shows the drag hint beside the cursor
        auto* mime = new QMimeData;
        mime->setText(DataToQString(*text)); // the page gets every character of the value
        QDrag drag(QGuiApplication::instance());
        drag.setMimeData(mime);
        if (const QPixmap hint = TakeShownHintPicture(activations); !hint.isNull()) {
            drag.setPixmap(hint);
            drag.setHotSpot(QPoint(-15, -15));
        }
        const Qt::DropAction action = drag.exec(ToQtActions(okEffects), Qt::CopyAction);
        *effect = FromQtAction(action) & okEffects;
        // Qt reports a drag ended by Escape and one released over nothing alike; neither took the data.
        return action == Qt::IgnoreAction ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
    }

    POINTL CursorPos() const override {
        const QPoint at = QCursor::pos();
        return {at.x(), at.y()};
    }
};

} // namespace

std::shared_ptr<DragService> CreateQtDragService() {
    return std::make_shared<QtDragService>();
}

} // namespace ovra
