#pragma once
// What the QuickForms bar's logic asks of its view: the pieces that need the display (pictures, sizes, the
// screen, localisation). The Qt form implements it; tests give a fake.

#include "platform/ui/NativeWindow.h"

#include <string>

namespace ovra {

class FormsBarView {
public:
    virtual ~FormsBarView() = default;
    // The bar's window as owner of its message boxes and dialogs.
    [[nodiscard]] virtual NativeWindow* OwnerWindow() = 0;
    // Loads an icon file into the tree's picture list: its new index, or -1 when it is no picture.
    virtual int AddTreeIcon(const std::string& path) = 0;
    // The tree's height in pixels.
    [[nodiscard]] virtual int TreeHeight() const = 0;
    // True when the window at the screen position of the tree's top-left corner is the tree itself: the bar
    // is on screen and not covered there.
    [[nodiscard]] virtual bool TreeOnScreen() const = 0;
    // The header (profile name and picture), the colours or the texts are to be shown anew.
    virtual void HeaderChanged() = 0;
    virtual void ColorsChanged() = 0;
    virtual void Localize() = 0;
    // The caption of an action or message of the form as the user's language shows it ("actDelete",
    // "actRename", "msgBadPassword").
    [[nodiscard]] virtual std::string Caption(const std::string& action) const = 0;
};

} // namespace ovra
