/*
 * Writes one tab-separated line per form control, walking the page's elements in document order
 * and then each frame's, depth first, and builds the frame paths as it descends. Escaped keeps a
 * value from breaking the columns, and the lines are returned for the caller to print.
 */
#include "apps/ovra-browser/FieldDump.h"

#include "platform/dom/Document.h"
#include "platform/dom/Window.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    // Escaping runs on the raw text before the conversion, so a value holding a literal backslash
    // and t, "a\tb", prints as "a\\tb" and stays distinct from a real tab.
    for (const char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return AnsiToPage(out);
}

std::string Ticked(const Element& element) {
    const std::string type = element.Type();
    if (element.Tag() != "input" || (type != "checkbox" && type != "radio"))
        return {};
    return element.IsChecked() ? "checked" : "unchecked";
}

void DumpWindow(const Window& window, const std::string& path, std::vector<std::string>& lines) {
    const Document& document = window.GetDocument();
    const auto& forms = document.Forms();
    for (const Element* element : document.All()) {
        if (!element->IsFormControl())
            continue;
        const auto form = std::find(forms.begin(), forms.end(), element->Form());
        // The index is -1 both when the field has no form and when its form is not among the
        // document's forms.
        const long formIndex = element->Form() && form != forms.end() ? form - forms.begin() : -1;
        const std::string* name = element->FindAttribute("name");
        if (!name)
            name = element->FindAttribute("id");
        lines.push_back(path + "\t" + std::to_string(formIndex) + "\t" + element->TagName() + "\t" +
                        Escaped(element->Type()) + "\t" + Escaped(name ? *name : std::string()) + "\t" +
                        Escaped(element->Value()) + "\t" + Ticked(*element) + "\t" +
                        element->Color(StyleColor::Background));
    }
    const auto& frames = document.Frames();
    for (size_t i = 0; i < frames.size(); ++i)
        DumpWindow(*frames[i], (path == "/" ? "/" : path + "/") + std::to_string(i), lines);
}

} // namespace

std::vector<std::string> DumpFields(const Window& page) {
    std::vector<std::string> lines;
    DumpWindow(page, "/", lines);
    return lines;
}

} // namespace ovra
