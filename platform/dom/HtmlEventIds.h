#pragma once
// The event interfaces that page elements fire through their connection points, and the dispatch ids of
// their events. The "2" interfaces pass the event object as the one argument; the form interface passes
// none. Handlers read the event from the window's `event` either way.

#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/dom/PageTypes.h"

namespace ovra {

inline constexpr IID DIID_HTMLFormElementEvents = MakeGuid("{3050F364-98B5-11CF-BB82-00AA00BDCE0B}");
inline constexpr IID DIID_HTMLSelectElementEvents2 = MakeGuid("{3050F622-98B5-11CF-BB82-00AA00BDCE0B}");
inline constexpr IID DIID_HTMLInputTextElementEvents2 = MakeGuid("{3050F618-98B5-11CF-BB82-00AA00BDCE0B}");

inline constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONCLICK = -600;
inline constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONKEYUP = -604;
inline constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONBLUR = static_cast<DISPID>(0x80010000);
inline constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONFOCUS = static_cast<DISPID>(0x80010001);
inline constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONDROP = static_cast<DISPID>(0x80010019);
inline constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONCUT = static_cast<DISPID>(0x8001001A);
inline constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONPASTE = static_cast<DISPID>(0x8001001C);
inline constexpr DISPID DISPID_HTMLFORMELEMENTEVENTS_ONSUBMIT = 1007;
inline constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONCONTEXTMENU = 1023;

[[nodiscard]] constexpr DISPID EventDispId(PageEventType type) {
    switch (type) {
    case PageEventType::Focus:
        return DISPID_HTMLELEMENTEVENTS_ONFOCUS;
    case PageEventType::Blur:
        return DISPID_HTMLELEMENTEVENTS_ONBLUR;
    case PageEventType::KeyUp:
        return DISPID_HTMLELEMENTEVENTS_ONKEYUP;
    case PageEventType::Cut:
        return DISPID_HTMLELEMENTEVENTS_ONCUT;
    case PageEventType::Paste:
        return DISPID_HTMLELEMENTEVENTS_ONPASTE;
    case PageEventType::Drop:
        return DISPID_HTMLELEMENTEVENTS_ONDROP;
    case PageEventType::Submit:
        return DISPID_HTMLFORMELEMENTEVENTS_ONSUBMIT;
    case PageEventType::ContextMenu:
        return DISPID_HTMLELEMENTEVENTS_ONCONTEXTMENU;
    case PageEventType::Click:
        return DISPID_HTMLELEMENTEVENTS_ONCLICK;
    }
    return DISPID_UNKNOWN;
}

} // namespace ovra
