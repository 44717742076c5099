// The object of one document: collections, body, address, title, frames, window, location, write/close,
// and the print-preview command.

#include "platform/com/ComObject.h"
#include "platform/com/IOleCommandTarget.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/HtmlObjects.h"
#include "platform/dom/PrintPreview.h"
#include "platform/dom/Window.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {

namespace {

using detail::GiveOut;
using detail::PageCall;
using detail::Require;

// `all` or `forms`: a view of the document's own list, so that `item` is a direct index; or the elements of
// one of these whose tags were asked for.
class HtmlElementCollectionObject final : public ComObject<IHTMLElementCollection> {
public:
    using List = const std::vector<Element*>& (Document::*)() const;
    // A live view: the member pointer (Document::All or Document::Forms) is read on every call, so
    // length and items follow the tree after write/close.
    HtmlElementCollectionObject(std::weak_ptr<Document> page, List list) : m_page(std::move(page)), m_list(list) {}
    // A fixed list made by `tags`: the elements chosen when it was asked for.
    HtmlElementCollectionObject(std::weak_ptr<Document> page, std::vector<Element*> chosen)
        : m_page(std::move(page)), m_chosen(std::move(chosen)) {}

    HRESULT get_length(int32_t* length) override {
        // Every method reaches the document through PageCall with the weak pointer, so a
        // collection does not keep its page alive.
        return PageCall(m_page, [&](Document& d) {
            Require(length);
            *length = static_cast<int32_t>(Items(d).size());
        });
    }
    HRESULT item(int32_t index, IHTMLElement** element) override {
        return PageCall(m_page, [&](Document& d) {
            const auto& list = Items(d);
            // An index outside 0..length-1 gives out an empty pointer rather than an error: with
            // three items, item(3) and item(-1) both give null.
            const bool inRange = index >= 0 && static_cast<std::size_t>(index) < list.size();
            GiveOut(inRange ? ElementObject(*list[static_cast<std::size_t>(index)]) : ComPtr<IHTMLElement>{}, element);
        });
    }
    HRESULT tags(const std::vector<std::string>& tagNames, IHTMLElementCollection** elements) override {
        return PageCall(m_page, [&](Document& d) {
            std::vector<std::string> wanted;
            // Element tags are compared in lower case, so tags("INPUT") finds the input elements.
            for (const std::string& name : tagNames)
                wanted.push_back(AnsiLowerCase(name));
            std::vector<Element*> chosen;
            // Chosen from this collection's own items, so forms.tags("input") finds nothing; each
            // element is tested once, so a name repeated in tagNames adds no duplicates.
            for (Element* element : Items(d))
                if (std::find(wanted.begin(), wanted.end(), element->Tag()) != wanted.end())
                    chosen.push_back(element);
            // The new collection shares the weak page and holds its snapshot of element pointers.
            GiveOut(MakeCom<HtmlElementCollectionObject>(m_page, std::move(chosen)), elements);
        });
    }

private:
    // A set member pointer means a live view; otherwise the `tags` snapshot.
    const std::vector<Element*>& Items(const Document& d) const { return m_list ? (d.*m_list)() : m_chosen; }

    std::weak_ptr<Document> m_page;
    List m_list = nullptr;
    std::vector<Element*> m_chosen; // when made by `tags`
};

class HtmlFramesCollectionObject final : public ComObject<IHTMLFramesCollection2> {
public:
    explicit HtmlFramesCollectionObject(std::weak_ptr<Document> page) : m_page(std::move(page)) {}

    HRESULT get_length(int32_t* length) override {
        return PageCall(m_page, [&](Document& d) {
            Require(length);
            *length = static_cast<int32_t>(d.Frames().size());
        });
    }
    HRESULT item(int32_t index, IUnknown** window) override {
        return PageCall(m_page, [&](Document& d) {
            const auto& frames = d.Frames();
            // Out-of-range indexes give out an empty pointer, as in the element collection.
            const bool inRange = index >= 0 && static_cast<std::size_t>(index) < frames.size();
            ComPtr<IUnknown> frame;
            if (inRange)
                frame = ComPtr<IUnknown>(WindowObject(*frames[static_cast<std::size_t>(index)]));
            GiveOut(frame, window);
        });
    }

private:
    std::weak_ptr<Document> m_page;
};

class HtmlLocationObject final : public ComObject<IHTMLLocation> {
public:
    explicit HtmlLocationObject(std::weak_ptr<Document> page) : m_page(std::move(page)) {}
    HRESULT get_href(std::string* href) override {
        return PageCall(m_page, [&](Document& d) {
            Require(href);
            *href = d.Url();
        });
    }

private:
    std::weak_ptr<Document> m_page;
};

class HtmlDocumentObject final : public ComObject<IHTMLDocument2, IOleCommandTarget> {
public:
    // weak_from_this is empty when the document is not owned by a shared_ptr, and then no call
    // reaches a page.
    explicit HtmlDocumentObject(Document& document) : m_page(document.weak_from_this()) {}

    // `all` and `forms` are handed out as live views; see Collection.
    HRESULT get_all(IHTMLElementCollection** all) override { return Collection(&Document::All, all); }
    HRESULT get_forms(IHTMLElementCollection** forms) override { return Collection(&Document::Forms, forms); }
    HRESULT get_body(IHTMLElement** body) override {
        return PageCall(
            m_page, [&](Document& d) { GiveOut(d.Body() ? ElementObject(*d.Body()) : ComPtr<IHTMLElement>{}, body); });
    }
    HRESULT get_URL(std::string* url) override {
        return PageCall(m_page, [&](Document& d) {
            Require(url);
            *url = d.Url();
        });
    }
    HRESULT get_title(std::string* title) override {
        return PageCall(m_page, [&](Document& d) {
            Require(title);
            *title = d.Title();
        });
    }
    HRESULT put_title(const std::string& title) override {
        // Marked as the add-on's change, so Document logs the new title in its change list.
        return PageCall(m_page, [&](Document& d) { d.SetTitle(title, ChangeSource::AddOn); });
    }
    HRESULT get_frames(IHTMLFramesCollection2** frames) override {
        // Each call makes a new frames collection on the same weak page.
        return PageCall(m_page, [&](Document&) { GiveOut(MakeCom<HtmlFramesCollectionObject>(m_page), frames); });
    }
    HRESULT get_parentWindow(IHTMLWindow2** window) override {
        return PageCall(m_page, [&](Document& d) {
            GiveOut(d.ParentWindow() ? WindowObject(*d.ParentWindow()) : ComPtr<IHTMLWindow2>{}, window);
        });
    }
    HRESULT get_location(IHTMLLocation** location) override {
        return PageCall(m_page, [&](Document&) { GiveOut(MakeCom<HtmlLocationObject>(m_page), location); });
    }
    // Each argument is turned into text by ToText: 3.5 writes "3.5", Null and Empty write nothing;
    // the markup is only gathered until `close`.
    HRESULT write(const std::vector<Variant>& texts) override {
        return PageCall(m_page, [&](Document& d) {
            for (const Variant& text : texts)
                d.Write(text.ToText());
        });
    }
    HRESULT close() override {
        // `close` builds the tree from the gathered markup and reloads the frames; without an
        // earlier `write` it does nothing.
        return PageCall(m_page, [&](Document& d) { d.Close(); });
    }

    // IOleCommandTarget: print preview is the one command of a document.
    HRESULT QueryStatus(const GUID* group, uint32_t count, OLECMD* commands, OLECMDTEXT*) override {
        // Only the standard command group, a null group pointer, is known.
        if (group)
            return OLECMDERR_E_NOTSUPPORTED;
        // A null array is an error only when there are commands to fill in.
        if (count > 0 && !commands)
            return E_POINTER;
        for (uint32_t i = 0; i < count; ++i)
            commands[i].cmdf = commands[i].cmdID == OLECMDID_PRINTPREVIEW ? OLECMDF_SUPPORTED | OLECMDF_ENABLED : 0;
        return S_OK;
    }
    HRESULT Exec(const GUID* group, uint32_t commandId, uint32_t, const Variant*, Variant*) override {
        // Options and arguments are not read; only the command id decides.
        if (group || commandId != OLECMDID_PRINTPREVIEW)
            return OLECMDERR_E_NOTSUPPORTED;
        // Unlike QueryStatus, this needs the page to be alive, since it runs through PageCall.
        return PageCall(m_page, [&](Document& d) { RunPrintPreview(d); });
    }

private:
    // Each call makes a new collection object on the weak page, reading the list through the given
    // member pointer.
    HRESULT Collection(HtmlElementCollectionObject::List list, IHTMLElementCollection** out) {
        return PageCall(m_page, [&](Document&) { GiveOut(MakeCom<HtmlElementCollectionObject>(m_page, list), out); });
    }

    std::weak_ptr<Document> m_page;
};

} // namespace

ComPtr<IHTMLDocument2> DocumentObject(Document& document) {
    return detail::CachedObject<HtmlDocumentObject, IHTMLDocument2>(document);
}

} // namespace ovra
