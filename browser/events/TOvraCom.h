#pragma once
// TOvraCom, the automation object behind the page's context-menu entry "OvraScribe: Clear Link": the entry's
// page creates it by its ProgID "OvraWebAid.OvraCom" on the browser window's thread and calls Unlink with the
// right-clicked page's window. A right click on an input field of a form switches that field's stored entry
// off and empties the field; one on anything else unlinks every stored entry of the page.

#include "browser/server/OvraClassIds.h"
#include "platform/com/DispatchObject.h"

namespace ovra {

inline constexpr DISPID DISPID_IOvraCom_Unlink = 201;

// The dual interface of the object: IDispatch, then Unlink.
struct IOvraCom : IDispatch {
    static constexpr IID kIid = IID_IOvraCom;
    using Base = IDispatch;
    virtual HRESULT Unlink(IUnknown* pUnk) = 0;
};

class TOvraCom final : public DispatchObject<IOvraCom> {
public:
    TOvraCom();
    // pUnk: the page window (IHTMLWindow2); null does nothing. Acts only while the window's profile is
    // loaded and is the profile the settings name current (the forms file is that of the current profile,
    // its values are enciphered under the window's), and empties the window's ContextElement in every case.
    // A failure is answered as its HRESULT, with its message as the error-info text.
    HRESULT Unlink(IUnknown* pUnk) override;
};

} // namespace ovra
