#pragma once
// Drives a page as a user would, for tests and for the host: loads a page (with its frames) from text or
// a file, focuses, types, cuts, pastes, drops, clicks, chooses, submits and right-clicks with the events in
// a browser's order, reads back what the page shows, and makes single operations of single elements fail.
//
// The actions and their event order are those of UserActions.h.

#include "platform/dom/PageNode.h"
#include "platform/dom/UserActions.h"
#include "platform/dom/Window.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ovra {

class Document;

// The user actions (Focus, Type, Blur, PressEnter...) and SubmitCount are those of UserActions.
class PageDriver : public UserActions {
public:
    explicit PageDriver(FrameLimits limits = {}, FrameHook onFrameLoaded = {});

    // Pages a frame can fetch by address, beside file: addresses, which are read from disk when the page
    // itself was loaded from a file.
    void AddPage(std::string url, std::string html);
    // Shows `html` (Windows-1252) at `url` and loads its frames.
    void Load(std::string_view html, std::string url = "about:blank");
    // Shows a file; its address is "file://" and the absolute path. Throws PageError when it cannot be read.
    void LoadFile(const std::filesystem::path& path);

    [[nodiscard]] Window& TopWindow() const { return *m_window; }
    [[nodiscard]] std::shared_ptr<Window> SharedWindow() const { return m_window; }
    [[nodiscard]] Document& GetDocument() const;
    // The element of the page (frames not included) named `name`, as FindNamedElement finds it; throws
    // PageError when there is none.
    [[nodiscard]] Element& Find(std::string_view name, int occurrence = 0) const;
    // Inspection.
    [[nodiscard]] static std::string ValueOf(const Element& field) { return field.Value(); }
    [[nodiscard]] static bool IsChecked(const Element& box) { return box.IsChecked(); }
    [[nodiscard]] static int SelectionOf(const Element& list) { return list.Selection(); }
    [[nodiscard]] static std::string BackgroundOf(const Element& e) { return e.Color(StyleColor::Background); }
    [[nodiscard]] static std::string TextColorOf(const Element& e) { return e.Color(StyleColor::Text); }
    // Makes every later call of `operation` on `element` fail with PageError.
    static void InjectFault(Element& element, PageOperation operation) { element.InjectFault(operation); }

private:
    std::map<std::string, std::string, std::less<>> m_pages;
    std::shared_ptr<Window> m_window;
};

} // namespace ovra
