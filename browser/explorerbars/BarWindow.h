#pragma once
// What an explorer-bar object needs of its form: the form's window, its size, the browser it works for, its
// shown state and the keyboard. Each bar's form is wrapped in one of these by the piece that makes it.

#include "platform/host/BandInterfaces.h"
#include "platform/host/IWebBrowser2.h"

namespace ovra {

class BarWindow {
public:
    virtual ~BarWindow() = default;
    // The form's window: a child of the bar site's window, registered for the product's notifications.
    [[nodiscard]] virtual HWND Handle() const = 0;
    [[nodiscard]] virtual int Width() const = 0;
    [[nodiscard]] virtual int Height() const = 0;
    virtual void SetBrowser(ComPtr<IWebBrowser2> browser) = 0;
    // The host shows or hides the bar (the form's BandVisible follows).
    virtual void SetBandVisible(bool visible) = 0;
    // The keyboard focus goes to the form.
    virtual void Focus() = 0;
    // A key message the browser hands on while the bar has the focus.
    virtual void DispatchKey(const MSG& msg) = 0;
};

} // namespace ovra
