#include "platform/dom/PageDriver.h"

#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/PageError.h"
#include "platform/fs/Files.h"

#include <stdexcept>

namespace ovra {

namespace {

// Keeps the page of an element alive for one user action: a handler of its events may load another page
// into the window, and the action ends on the page it began on.
std::shared_ptr<Document> KeepPage(const Element& element) {
    return element.OwnerDocument().shared_from_this();
}

} // namespace

PageDriver::PageDriver(FrameLimits limits, FrameHook onFrameLoaded) {
    m_window = Window::CreateTop(
        [this](const std::string& url) -> std::optional<std::string> {
            if (const auto it = m_pages.find(url); it != m_pages.end())
                return it->second;
            // Like a browser, only a page that is itself a local file may frame local files.
            const bool localPage = m_window->GetDocument().Url().rfind("file://", 0) == 0;
            if (localPage && url.rfind("file://", 0) == 0 && FileExists(url.substr(7))) {
                try {
                    return ReadFileBytes(url.substr(7));
                } catch (const std::runtime_error&) {
                    // an unreadable frame page shows as empty, as a browser shows an error page
                }
            }
            return std::nullopt;
        },
        limits, std::move(onFrameLoaded));
}

void PageDriver::AddPage(std::string url, std::string html) {
    m_pages[std::move(url)] = std::move(html);
}

void PageDriver::Load(std::string_view html, std::string url) {
    m_focused = nullptr;
    m_submits.clear();
    m_window->Load(html, std::move(url));
}

void PageDriver::LoadFile(const std::filesystem::path& path) {
    const auto absolute = std::filesystem::absolute(path);
    std::string bytes;
    try {
        bytes = ReadFileBytes(absolute.string());
    } catch (const std::runtime_error& error) {
        throw PageError(std::string("cannot load page: ") + error.what());
    }
    Load(bytes, "file://" + absolute.string());
}

Document& PageDriver::GetDocument() const {
    return m_window->GetDocument();
}

Element& PageDriver::Find(std::string_view name, int occurrence) const {
    if (Element* found = FindNamedElement(GetDocument(), name, occurrence))
        return *found;
    throw PageError("the page has no element named '" + std::string(name) + "'");
}

void PageDriver::Focus(Element& field) {
    const auto page = KeepPage(field);
    if (!field.IsFocusable())
        throw Refused("focus", field);
    if (Focused() == &field)
        return;
    Blur();
    m_focused = &field;
    m_focusedPage = page;
    FireEvent(field, PageEventType::Focus);
}

void PageDriver::Blur() {
    Element* old = Focused();
    m_focused = nullptr;
    if (old)
        FireEvent(*old, PageEventType::Blur);
}

Element& PageDriver::RequireFocused() const {
    if (!Focused())
        throw std::invalid_argument("no field has the focus");
    return *m_focused;
}

void PageDriver::Type(std::string_view text) {
    Element& field = RequireFocused();
    const auto page = KeepPage(field);
    if (!TakesText(field))
        throw Refused("typing", field);
    for (char c : text) {
        field.SetValue(field.Value() + c, ChangeSource::User);
        FireEvent(field, PageEventType::KeyUp);
    }
}

std::string PageDriver::Cut() {
    Element& field = RequireFocused();
    const auto page = KeepPage(field);
    if (!TakesText(field))
        throw Refused("cut", field);
    FireEvent(field, PageEventType::Cut);
    std::string text = field.Value();
    field.SetValue({}, ChangeSource::User);
    return text;
}

void PageDriver::Paste(std::string_view text) {
    Element& field = RequireFocused();
    const auto page = KeepPage(field);
    if (!TakesText(field))
        throw Refused("paste", field);
    FireEvent(field, PageEventType::Paste);
    field.SetValue(field.Value() + std::string(text), ChangeSource::User);
}

void PageDriver::DropText(Element& field, std::string_view text) {
    DropTextOnField(field, text);
}

void PageDriver::Click(Element& element) {
    const auto page = KeepPage(element);
    const std::string type = element.Type();
    const bool box = element.Tag() == "input" && (type == "checkbox" || type == "radio");
    const bool button = (element.Tag() == "input" && (type == "submit" || type == "button" || type == "image")) ||
                        element.Tag() == "button";
    if (!box && !button)
        throw Refused("click", element);
    Focus(element);
    if (type == "checkbox")
        element.SetChecked(!element.IsChecked(), ChangeSource::User);
    else if (type == "radio")
        element.SetChecked(true, ChangeSource::User);
    FireEvent(element, PageEventType::Click);
    if (button && (type == "submit" || type == "image") && element.Form())
        Submit(*element.Form());
}

void PageDriver::ChooseOption(Element& list, int index) {
    const auto page = KeepPage(list);
    if (list.Tag() != "select" || index < 0 || index >= static_cast<int>(list.Options().size()))
        throw Refused("choosing option " + std::to_string(index), list);
    Focus(list);
    list.SetSelectedIndex(index, ChangeSource::User);
    FireEvent(list, PageEventType::Click);
}

void PageDriver::PressEnter() {
    Element& field = RequireFocused();
    const auto page = KeepPage(field);
    if (field.Form() && field.Tag() != "textarea")
        Submit(*field.Form());
}

void PageDriver::RightClick(Element& element) {
    const auto page = KeepPage(element);
    if (element.IsFocusable())
        Focus(element);
    FireEvent(element, PageEventType::ContextMenu);
}

void PageDriver::Submit(Element& form) {
    ++m_submits[&form];
    FireEvent(form, PageEventType::Submit);
}

int PageDriver::SubmitCount(const Element& form) const {
    const auto it = m_submits.find(&form);
    return it == m_submits.end() ? 0 : it->second;
}

} // namespace ovra
