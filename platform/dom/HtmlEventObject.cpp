/*
 * Builds the event object that a handler receives for one page event. The constructor copies
 * everything it needs from the PageEvent: the source element's object, the event's type name and
 * its dragged text. Later reads therefore never touch the event again. Each get_dataTransfer call
 * makes a new data-transfer object over that same copied text. Every method runs inside
 * GuardedCall, so a null out pointer comes back as an error code instead of a crash.
 */
#include "platform/dom/HtmlEventObject.h"

#include "platform/com/ComObject.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/HtmlObjects.h"
#include "platform/dom/PageEvents.h"
#include "platform/text/AnsiText.h"

#include <optional>

namespace ovra {

namespace {

class HtmlDataTransferObject final : public ComObject<IHTMLDataTransfer> {
public:
    explicit HtmlDataTransferObject(std::optional<std::string> text) : m_text(std::move(text)) {}

    HRESULT getData(const std::string& format, Variant* data) override {
        return GuardedCall([&] {
            detail::Require(data);
            *data = m_text && SameText(format, "Text") ? Variant(*m_text) : Variant::Null();
        });
    }

private:
    std::optional<std::string> m_text;
};

// A snapshot of the event: it stays readable after the delivery, as the handler may keep it.
class HtmlEventObject final : public ComObject<IHTMLEventObj, IHTMLEventObj2> {
public:
    explicit HtmlEventObject(const PageEvent& event)
        : m_source(event.srcElement ? ElementObject(*event.srcElement) : ComPtr<IHTMLElement>{}),
          m_type(PageEventName(event.type)), m_text(event.dataText) {}

    HRESULT get_srcElement(IHTMLElement** element) override {
        return GuardedCall([&] { detail::GiveOut(m_source, element); });
    }
    HRESULT get_type(std::string* type) override {
        return GuardedCall([&] {
            detail::Require(type);
            *type = m_type;
        });
    }
    HRESULT get_dataTransfer(IHTMLDataTransfer** transfer) override {
        return GuardedCall([&] { detail::GiveOut(MakeCom<HtmlDataTransferObject>(m_text), transfer); });
    }

private:
    ComPtr<IHTMLElement> m_source;
    std::string m_type;
    std::optional<std::string> m_text;
};

} // namespace

ComPtr<IUnknown> EventObject(const PageEvent& event) {
    // Converting through IHTMLEventObj picks one IUnknown base out of the object's two interfaces.
    return ComPtr<IUnknown>(ComPtr<IHTMLEventObj>(MakeCom<HtmlEventObject>(event)));
}

} // namespace ovra
