#pragma once
// TDropSource: the drop source of a drag. It ends the drag on Escape (cancel) or when the left button is up
// (drop), and shows its hint text in a small window 15 pixels right of and below the cursor, from the first
// feedback of the drag until the object goes.

#include "platform/com/ComObject.h"
#include "platform/com/DataTransfer.h"
#include "platform/ui/HintWindow.h"

#include <memory>
#include <string>

namespace ovra {

class TDropSource final : public ComObject<IDropSource> {
public:
    // The hint window is made hidden, in the colour of the setting "Drag&Drop Window".
    TDropSource();
    ~TDropSource() override;

    [[nodiscard]] const std::string& FHintText() const { return m_hintText; }
    // Empty shows no hint.
    void SetHintText(std::string text);
    // Shows the hint text with its top-left corner at the screen point (x, y).
    void MoveHint(int x, int y);

    HRESULT QueryContinueDrag(bool escapePressed, uint32_t keyState) override;
    HRESULT GiveFeedback(uint32_t effect) override;

private:
    std::unique_ptr<HintWindow> m_hintWindow;
    std::string m_hintText;
};

} // namespace ovra
