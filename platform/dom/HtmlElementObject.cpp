// The object of one page element: IHTMLElement and, by the element's kind, its input, list, option, form
// and link interfaces, its style, and connection points that fire the element's events by dispatch id.

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlEventIds.h"
#include "platform/dom/HtmlEventObject.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/HtmlObjects.h"
#include "platform/dom/PageEvents.h"
#include "platform/text/AnsiText.h"

namespace ovra {

namespace {

using detail::GiveOut;
using detail::PageCall;
using detail::Require;

// Only a Boolean variant stays Boolean; everything else becomes its text: Int32 3 gives "3", Null
// gives "", an object gives "[object]".
AttributeValue ToModel(const Variant& value) {
    if (value.Type() == VarType::Bool)
        return AttributeValue::Boolean(value.ToBool());
    return AttributeValue::Text(value.ToText());
}

class HtmlStyleObject final : public ComObject<IHTMLStyle> {
public:
    // The element pointer is only used through PageCall on the weak page.
    HtmlStyleObject(std::weak_ptr<Document> page, Element& element) : m_page(std::move(page)), m_element(&element) {}

    HRESULT get_backgroundColor(std::string* colour) override { return Get(StyleColor::Background, colour); }
    HRESULT put_backgroundColor(const std::string& colour) override { return Put(StyleColor::Background, colour); }
    HRESULT get_color(std::string* colour) override { return Get(StyleColor::Text, colour); }
    HRESULT put_color(const std::string& colour) override { return Put(StyleColor::Text, colour); }

private:
    HRESULT Get(StyleColor which, std::string* colour) {
        return PageCall(m_page, [&](Document&) {
            Require(colour);
            *colour = m_element->StyleColorOf(which);
        });
    }
    HRESULT Put(StyleColor which, const std::string& colour) {
        return PageCall(m_page, [&](Document&) { m_element->SetStyleColor(which, colour, ChangeSource::AddOn); });
    }

    std::weak_ptr<Document> m_page;
    Element* m_element;
};

// Declared ahead because ElementConnectionPoint holds a ComPtr to it.
class HtmlElementObject;

// The event interface whose events an element of that tag sends; null for a tag that sends none.
const IID* EventInterfaceOf(const std::string& tag) {
    // Tags are compared in lower case.
    if (tag == "form")
        return &DIID_HTMLFormElementEvents;
    if (tag == "select")
        return &DIID_HTMLSelectElementEvents2;
    if (tag == "input" || tag == "textarea")
        return &DIID_HTMLInputTextElementEvents2;
    return nullptr;
}

// The connection point an element hands out: the shared point of that event interface, with the
// element's own check that advising may fail.
class ElementConnectionPoint final : public ComObject<IConnectionPoint> {
public:
    // Holds the element object so that Advise can make it listen, whatever other references are
    // let go of first.
    ElementConnectionPoint(std::weak_ptr<Document> page, ComPtr<HtmlElementObject> owner, ComPtr<ConnectionPoint> inner)
        : m_page(std::move(page)), m_owner(std::move(owner)), m_inner(std::move(inner)) {}
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    // Unadvise goes straight to the shared point, with no page check, so a sink can still be
    // removed once the page is gone.
    HRESULT Unadvise(uint32_t cookie) override { return m_inner->Unadvise(cookie); }

private:
    std::weak_ptr<Document> m_page;
    ComPtr<HtmlElementObject> m_owner; // the element object may be let go of before its point is advised
    ComPtr<ConnectionPoint> m_inner;
};

class HtmlElementObject final
    : public ComObject<IHTMLElement, IHTMLElementVisibility, IHTMLElementFormAncestor, IHTMLInputElement,
                       IHTMLSelectElement, IHTMLOptionElement, IHTMLFormElement, IHTMLLinkElement,
                       IConnectionPointContainer, IPageModelObject>,
      public PageEventListener {
public:
    // The tag is copied for QueryInterface and FindConnectionPoint, which run without the page.
    explicit HtmlElementObject(Element& element)
        : m_page(element.OwnerDocument().weak_from_this()), m_element(&element), m_tag(element.Tag()) {
        // Registered as the element's held object, so ElementObject hands out this same object
        // while anyone holds it; the map holds a raw pointer, not a reference.
        element.OwnerDocument().HeldElementObjects()[&element] = this;
    }
    ~HtmlElementObject() override {
        // While the page is torn down its list of held objects goes with it.
        if (const auto page = m_page.lock())
            page->HeldElementObjects().erase(m_element);
    }

    HRESULT QueryInterface(const IID& iid, void** object) override {
        const std::string& tag = m_tag; // the element itself may be gone with its page
        // ComObject implements all of these interfaces for every element, so the ones that do not
        // fit the tag are refused here: a div asked for IHTMLInputElement gets E_NOINTERFACE.
        const bool refused = (iid == IHTMLInputElement::kIid && tag != "input") ||
                             (iid == IHTMLSelectElement::kIid && tag != "select") ||
                             (iid == IHTMLOptionElement::kIid && tag != "option") ||
                             (iid == IHTMLFormElement::kIid && tag != "form") ||
                             (iid == IHTMLLinkElement::kIid && tag != "link");
        if (refused) {
            if (object)
                *object = nullptr;
            // A null out-pointer gives E_POINTER instead.
            return object ? E_NOINTERFACE : E_POINTER;
        }
        return ComObject::QueryInterface(iid, object);
    }

    // IHTMLElement
    HRESULT get_tagName(std::string* tag) override {
        return Call([&](Element& e) {
            Require(tag);
            *tag = e.TagName();
        });
    }
    HRESULT get_parentElement(IHTMLElement** parent) override {
        return Call([&](Element& e) {
            Element* up = e.ParentElement();
            // The topmost element has no parent and gives out an empty pointer.
            GiveOut(up ? ElementObject(*up) : ComPtr<IHTMLElement>{}, parent);
        });
    }
    HRESULT get_outerHTML(std::string* html) override {
        return Call([&](Element& e) {
            Require(html);
            *html = e.OuterHtml();
        });
    }
    HRESULT get_innerHTML(std::string* html) override {
        return Call([&](Element& e) {
            Require(html);
            *html = e.InnerHtml();
        });
    }
    HRESULT getAttribute(const std::string& name, int32_t, Variant* value) override {
        return Call([&](Element& e) {
            Require(value);
            // Each of the four kinds has its own variant: an absent attribute is Null, an
            // element-valued one is the element's object as an Unknown.
            const AttributeValue attribute = e.GetAttribute(name);
            switch (attribute.kind) {
            case AttributeValue::Kind::Null:
                *value = Variant::Null();
                break;
            case AttributeValue::Kind::Text:
                *value = Variant(attribute.text);
                break;
            case AttributeValue::Kind::Boolean:
                *value = Variant(attribute.flag);
                break;
            case AttributeValue::Kind::Element:
                *value = Variant(ComPtr<IUnknown>(ElementObject(*attribute.element)));
                break;
            }
        });
    }
    HRESULT setAttribute(const std::string& name, const Variant& value, int32_t) override {
        return Call([&](Element& e) {
            const AttributeValue model = ToModel(value);
            // A Boolean is written as its text form through AsText, other values as their text
            // from ToModel.
            e.SetAttribute(name, model.kind == AttributeValue::Kind::Boolean ? model.AsText() : model.text,
                           ChangeSource::AddOn);
        });
    }
    HRESULT get_style(IHTMLStyle** style) override {
        return Call([&](Element& e) {
            (void)e.StyleColorOf(StyleColor::Background); // the style operation may fail
            // A new style object for each call, sharing the weak page and pointing at the element.
            GiveOut(MakeCom<HtmlStyleObject>(m_page, e), style);
        });
    }

    // IHTMLElementVisibility
    HRESULT get_shown(bool* shown) override {
        return Call([&](Element& e) {
            Require(shown);
            *shown = e.IsShown();
        });
    }

    // IHTMLElementFormAncestor
    HRESULT get_enclosingForm(IHTMLElement** form) override {
        return Call([&](Element& e) {
            // Null outside any form, which gives out an empty pointer.
            Element* found = e.EnclosingForm();
            GiveOut(found ? ElementObject(*found) : ComPtr<IHTMLElement>{}, form);
        });
    }

    // IHTMLInputElement
    HRESULT get_checked(bool* checked) override {
        return Call([&](Element& e) {
            Require(checked);
            *checked = e.Checked();
        });
    }
    HRESULT put_checked(bool checked) override {
        return Call([&](Element& e) { e.SetChecked(checked, ChangeSource::AddOn); });
    }

    // IHTMLSelectElement
    HRESULT get_length(int32_t* length) override {
        return Call([&](Element& e) {
            Require(length);
            *length = e.Length();
        });
    }
    HRESULT get_selectedIndex(int32_t* index) override {
        return Call([&](Element& e) {
            Require(index);
            *index = e.SelectedIndex();
        });
    }
    HRESULT put_selectedIndex(int32_t index) override {
        return Call([&](Element& e) { e.SetSelectedIndex(index, ChangeSource::AddOn); });
    }
    HRESULT item(int32_t index, IHTMLOptionElement** option) override {
        return Call([&](Element& e) {
            Element* found = e.Item(index);
            // The option's object is asked for IHTMLOptionElement, which QueryInterface grants
            // only to the option tag.
            GiveOut(found ? ElementObject(*found).As<IHTMLOptionElement>() : ComPtr<IHTMLOptionElement>{}, option);
        });
    }

    // IHTMLOptionElement
    HRESULT get_text(std::string* text) override {
        return Call([&](Element& e) {
            Require(text);
            *text = e.OptionText();
        });
    }

    // IHTMLFormElement
    HRESULT item(const std::string& name, int32_t index, IHTMLElement** element) override {
        return Call([&](Element& e) {
            Element* found = e.FormItem(name, index);
            GiveOut(found ? ElementObject(*found) : ComPtr<IHTMLElement>{}, element);
        });
    }

    // IHTMLLinkElement
    HRESULT get_rel(std::string* rel) override { return MarkupAttribute("rel", rel); }
    // Both read the markup attribute, and an absent one reads as "".
    HRESULT get_href(std::string* href) override { return MarkupAttribute("href", href); }

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(const IID& eventIid, IConnectionPoint** point) override {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        // Only the tag's single event interface is offered: a select answers
        // DIID_HTMLSelectElementEvents2 and nothing else, a div answers none.
        const IID* sent = EventInterfaceOf(m_tag);
        if (!sent || eventIid != *sent)
            return CONNECT_E_NOCONNECTION;
        *point =
            MakeCom<ElementConnectionPoint>(m_page, ComPtr<HtmlElementObject>(this), m_points.Add(eventIid)).Detach();
        return S_OK;
    }

    // IPageModelObject
    Element* ModelElement() override { return m_page.expired() ? nullptr : m_element; }

    // Called by a connection point before its first advise: the element must accept a listener, and from
    // then on keeps this object, since its connections live here.
    void Listen() {
        // Repeated advises add no second listener and no second reference.
        if (m_listening)
            return;
        // Done first: if the element refuses the listener, the slot stays unset and the flag stays
        // false, so the next advise tries again.
        m_element->AddEventListener(*this);
        m_element->FacadeSlot() = detail::OwnReference(ComPtr<HtmlElementObject>(this));
        // Set last, only once both steps have succeeded.
        m_listening = true;
    }

    // PageEventListener: fires every point of the element.
    void OnPageEvent(const PageEvent& event, Element&) override {
        // One event object is made and shared by every point that fires.
        const ComPtr<IUnknown> eventObject = EventObject(event);
        for (const IID& iid :
             {DIID_HTMLFormElementEvents, DIID_HTMLSelectElementEvents2, DIID_HTMLInputTextElementEvents2}) {
            const ComPtr<ConnectionPoint> point = m_points.Get(iid);
            // Points never asked for, or with no sinks, are skipped.
            if (!point || point->SinkCount() == 0)
                continue;
            const DISPPARAMS params =
                iid == DIID_HTMLFormElementEvents ? DISPPARAMS{} : MakeDispParams({Variant(eventObject)});
            // The dispatch id comes from the event type alone, the same for every interface.
            point->Fire(EventDispId(event.type), params);
        }
    }

private:
    template <class Body> HRESULT Call(Body&& body) {
        // The element is reached only inside PageCall, which is given the weak page.
        return PageCall(m_page, [&](Document&) { body(*m_element); });
    }
    HRESULT MarkupAttribute(const char* name, std::string* out) {
        return Call([&](Element& e) {
            Require(out);
            const AttributeValue value = e.GetAttribute(name);
            *out = value.IsNull() ? std::string{} : value.AsText();
        });
    }

    std::weak_ptr<Document> m_page;
    Element* m_element;
    const std::string m_tag;
    ConnectionPoints m_points;
    bool m_listening = false;
};

HRESULT ElementConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie) {
    return PageCall(m_page, [&](Document&) {
        // The element is made to listen before the sink is added, so a refused listener leaves no
        // sink advised; a failed Advise is thrown by CheckHr inside PageCall.
        m_owner->Listen();
        CheckHr(m_inner->Advise(sink, cookie), "Advise");
    });
}

} // namespace

ComPtr<IHTMLElement> ElementObject(Element& element) {
    // Reusing the held object keeps one object per element, so identity comparisons of the same
    // element match; only when none is held is a new one made, which registers itself.
    const auto& held = element.OwnerDocument().HeldElementObjects();
    if (const auto found = held.find(&element); found != held.end())
        return ComPtr<IHTMLElement>(static_cast<HtmlElementObject*>(found->second));
    return MakeCom<HtmlElementObject>(element);
}

void CheckPageCall(HRESULT hr, std::string_view operation) {
    if (Succeeded(hr))
        return;
    // The error info text is preferred; HResultText is used only when there is none.
    const std::string detail = TakeErrorInfoText();
    throw ComError(hr, std::string(operation) + " failed: " + (detail.empty() ? HResultText(hr) : detail));
}

Element* ModelElement(IUnknown* object) {
    ComPtr<IPageModelObject> model;
    // A null object, or one that is not a page model object, gives null; so does an element object
    // whose page is gone.
    if (!object || Failed(object->QueryInterface(IPageModelObject::kIid, model.PutVoid())))
        return nullptr;
    return model->ModelElement();
}

} // namespace ovra
