/*
 * Fills a parsed corpus page from a profile whose every value is its own key's name and judges
 * which key each labelled field received. ReportMachine must exist first: it makes a private root,
 * writes that profile and makes it the current window's profile, which the page fill reads.
 * FillCorpusPage snapshots each control's value, selection and checked state, fills the page and
 * its frames, matches rows to controls through RowFields and reads changed values back to keys
 * through KeyOfValue. WithKeyOptions adds one option per key to each selection list so that a
 * list's new choice also reads back as a key.
 */
#include "tools/fill-report/CorpusFill.h"

#include "core/ProfileFormat.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "engine/FillPage.h"
#include "engine/PageFillState.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "platform/dom/Window.h"
#include "platform/fs/Files.h"
#include "platform/host/PageDecoding.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace ovra::report {

namespace {

// ReportMachine writes the profile file under this name and loads it by the same name.
constexpr std::string_view kProfileName = "Report";

// Every profile key in section order, plus FullName and Address, which no section holds; both
// KeyOfValue and WithKeyOptions use this list.
std::vector<std::string> ValueKeys() {
    std::vector<std::string> keys;
    for (const ProfileSectionDef& section : ProfileSections())
        for (const ProfileKeyDef& key : section.keys)
            keys.emplace_back(key.key);
    keys.emplace_back("FullName");
    keys.emplace_back("Address");
    return keys;
}

// False for a key that no section holds, such as FullName.
bool IsPhone(std::string_view key) {
    const ProfileSectionDef* section = FindProfileKeySection(key);
    if (!section)
        return false;
    for (const ProfileKeyDef& def : section->keys)
        if (def.key == key)
            return def.kind == ProfileFieldKind::Phone;
    return false;
}

// Every text the profile can hand out, mapped to the key it came from.
const std::map<std::string, std::string>& KeyOfValue() {
    // Built once on first use. Each key maps to itself, and a phone key also maps from the key
    // written twice with a space between; emplace keeps the first entry for a text.
    static const std::map<std::string, std::string> map = [] {
        std::map<std::string, std::string> values;
        for (const std::string& key : ValueKeys()) {
            values.emplace(key, key);
            if (IsPhone(key))
                values.emplace(key + " " + key, key);
        }
        // A field showing "FirstName MiddleName LastName" therefore reads as FullName.
        values.emplace("FirstName MiddleName LastName", "FullName");
        values.emplace("Country, PostCode, CountyStateRegion, City, Street, House, Flat", "Address");
        return values;
    }();
    return map;
}

// A missing type attribute lowers to "" and counts as a text input; the comparison ignores case.
bool IsListedControl(const Element& e) {
    if (e.Tag() == "select" || e.Tag() == "textarea")
        return true;
    if (e.Tag() != "input")
        return false;
    const std::string* type = e.FindAttribute("type");
    const std::string t = type ? AnsiLowerCase(*type) : "";
    return t != "hidden" && t != "submit" && t != "button" && t != "image" && t != "reset" && t != "file";
}

// The page's own controls come before its frames' controls, depth first; this order is the index
// shared by the before snapshots and RowFields.
void CollectControls(Document& doc, std::vector<Element*>& controls) {
    for (Element* e : doc.All())
        if (IsListedControl(*e))
            controls.push_back(e);
    for (const auto& frame : doc.Frames())
        CollectControls(frame->GetDocument(), controls);
}

// Each frame's document is filled on its own, as FillPage is given one document at a time.
void FillWithFrames(Document& doc) {
    (void)FillPage(DocumentObject(doc).Get(), FillMode::Fill, "");
    for (const auto& frame : doc.Frames())
        FillWithFrames(frame->GetDocument());
}

// The name attribute when it is not empty, else the id, else an empty string.
std::string Identifier(const Element& e) {
    const std::string* name = e.FindAttribute("name");
    if (name && !name->empty())
        return *name;
    const std::string* id = e.FindAttribute("id");
    return id ? *id : std::string{};
}

// A control's state before the fill, kept at the same index as the control.
struct Before {
    std::string value;
    int selection = -1;
    bool checked = false;
};

// The key a field received, judged from what it shows now; "?" for a change that no key explains.
std::string ReceivedKey(const Element& e, const Before& before) {
    const std::string* type = e.FindAttribute("type");
    const std::string t = type ? AnsiLowerCase(*type) : "";
    // An unchanged selection gives no key; a new selection whose option is absent or whose trimmed
    // text is no known value gives "?".
    if (e.Tag() == "select") {
        const int now = e.Selection();
        if (now == before.selection)
            return {};
        const Element* option = e.Item(now);
        const auto found = option ? KeyOfValue().find(Trim(option->OptionText())) : KeyOfValue().end();
        return found == KeyOfValue().end() ? "?" : found->second;
    }
    // A check box or radio button shows no text to read a key from, so any change counts as "?".
    if (t == "checkbox" || t == "radio")
        return e.IsChecked() == before.checked ? std::string{} : "?";
    // The whole value must equal a known text: "Email" reads as Email, "Email x" as "?".
    const std::string now = e.Value();
    if (now == before.value)
        return {};
    const auto found = KeyOfValue().find(now);
    return found == KeyOfValue().end() ? "?" : found->second;
}

// The fields that the rows of each name stand for, in page order. A name that the page repeats beyond the
// rows (a search box and a contact form that both call a field "input_1", when only the contact form was
// labelled) is taken from the forms that hold most of the rows' names, so that a row is judged on the field
// that was labelled rather than on the first one of that name.
std::map<std::string, std::vector<std::size_t>> RowFields(const std::vector<Element*>& controls,
                                                          const std::vector<ExpectedRow>& rows) {
    std::map<std::string, int> rowCount;
    for (const ExpectedRow& row : rows)
        ++rowCount[row.field];
    // For each form, the distinct row names found among its controls.
    std::map<const Element*, std::set<std::string>> namesInForm;
    for (const Element* control : controls)
        if (rowCount.contains(Identifier(*control)))
            namesInForm[control->Form()].insert(Identifier(*control));
    // Every control counted here has a row's name, so its form is in the map.
    const auto rowNamesInForm = [&](std::size_t control) { return namesInForm.at(controls[control]->Form()).size(); };
    // Worked case: "input_1" has one row, a search form holds one row name and a contact form
    // four, so the contact form's field is kept.
    std::map<std::string, std::vector<std::size_t>> fields;
    for (const auto& [name, count] : rowCount) {
        std::vector<std::size_t>& chosen = fields[name];
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (Identifier(*controls[i]) == name)
                chosen.push_back(i);
        // When there are no more fields than rows, all are kept, possibly fewer than the rows; the
        // rows left over become Missing.
        if (static_cast<int>(chosen.size()) <= count)
            continue;
        // The stable sort keeps page order between forms with equal counts; the later sort
        // restores page order among the fields kept.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [&](std::size_t a, std::size_t b) { return rowNamesInForm(a) > rowNamesInForm(b); });
        chosen.resize(count);
        std::sort(chosen.begin(), chosen.end());
    }
    return fields;
}

} // namespace

// Only these three ordered pairs count; the reverse of a pair is not fair.
bool IsFairAnswer(std::string_view expected, std::string_view got) {
    return (expected == "HomePhone" && got == "CellPhone") || (expected == "Email" && got == "UserID") ||
           (expected == "Address" && got == "AddressLine1");
}

std::string WithKeyOptions(const std::string& html) {
    std::vector<std::string> keys = ValueKeys();
    // The stable sort keeps section order among keys of equal length.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::string options;
    for (const std::string& key : keys)
        options += "<option>" + key + "</option>";
    // Positions found in the lowered copy are used on the original, which needs lowering to keep
    // every byte in its place.
    const std::string lower = AnsiLowerCase(html);
    std::string out;
    std::size_t from = 0;
    for (auto at = lower.find("</select"); at != std::string::npos; at = lower.find("</select", at + 1)) {
        // The options go just before each closing tag, after the page's own options; from stays at
        // the tag, so the tag is copied by the next append.
        out.append(html, from, at - from).append(options);
        from = at;
    }
    // Copies the text after the last closing tag, or the whole page when it has none.
    return out.append(html, from);
}

ReportMachine::ReportMachine() {
    // mkdtemp replaces the X's and creates a folder only its owner can use; failure throws with
    // the pattern in the message.
    std::string pattern = (std::filesystem::temp_directory_path() / "ovra-fill-report-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary machine root in " + pattern);
    m_root = pattern + "/";
    ::setenv("OVRA_ROOT", m_root.c_str(), 1);
    const std::string profiles = m_root + "Profiles/";
    ForceDirectories(profiles);
    RegWriteString("ProfilesPath", profiles, kSectionCommon);
    RunCoreStartup();
    // Each key's value is its own name, as in "Email=Email"; a phone joins the name to itself as
    // code and number.
    std::string text = "[" + std::string(kProfileHeaderSection) + "]\r\n";
    for (const ProfileSectionDef& section : ProfileSections()) {
        text += "[" + std::string(section.section) + "]\r\n";
        for (const ProfileKeyDef& key : section.keys) {
            const std::string name(key.key);
            text += name + "=" + (key.kind == ProfileFieldKind::Phone ? JoinPhone(name, name) : name) + "\r\n";
        }
    }
    WriteFileAtomic(profiles + std::string(kProfileName) + ".ini", text);
    auto profile = std::make_unique<TProfile>();
    if (!profile->LoadProfile(std::string(kProfileName)))
        throw std::runtime_error("the report profile did not load");
    CurrentWindowContext().SetProfile(std::move(profile));
    LoadFieldColors();
}

// The profile is released before its files are removed; errors in removal are ignored.
ReportMachine::~ReportMachine() {
    CurrentWindowContext().SetProfile(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
    ::unsetenv("OVRA_ROOT");
}

// Decoded as UTF-8 whatever charset the markup declares.
std::string CorpusPageText(std::string bytes) {
    return DecodePage(std::move(bytes), "utf-8", PageKind::Markup);
}

std::vector<RowResult> FillCorpusPage(const std::string& utf8Html, const std::string& pageName,
                                      const std::vector<ExpectedRow>& rows) {
    PageDriver page;
    page.Load(WithKeyOptions(CorpusPageText(utf8Html)), "ftp://corpus.example/" + pageName);
    std::vector<Element*> controls;
    CollectControls(page.GetDocument(), controls);
    // before[i] holds the state of controls[i].
    std::vector<Before> before;
    for (const Element* e : controls)
        before.push_back({e->Value(), e->Selection(), e->IsChecked()});
    FillWithFrames(page.GetDocument());

    const std::map<std::string, std::vector<std::size_t>> fieldsOf = RowFields(controls, rows);
    std::map<std::string, int> seen;
    std::vector<RowResult> results;
    for (const ExpectedRow& row : rows) {
        RowResult result{row, Outcome::Missing, {}};
        // at() finds every row's field, since RowFields makes an entry for each row name.
        const std::vector<std::size_t>& fields = fieldsOf.at(row.field);
        // The n-th row of a name takes the n-th chosen field; a row beyond them stays Missing.
        if (const int occurrence = seen[row.field]++; occurrence < static_cast<int>(fields.size())) {
            const std::size_t i = fields[occurrence];
            result.gotKey = ReceivedKey(*controls[i], before[i]);
            const std::string* name = controls[i]->FindAttribute("name");
            // A field that got nothing is Nameless when it lacks a name attribute (it was matched
            // by id), else Unseen when hidden, else Empty.
            if (result.gotKey.empty())
                result.outcome = !name || name->empty()    ? Outcome::Nameless
                                 : !controls[i]->IsShown() ? Outcome::Unseen
                                                           : Outcome::Empty;
            else
                result.outcome = result.gotKey == row.key               ? Outcome::Expected
                                 : IsFairAnswer(row.key, result.gotKey) ? Outcome::Fair
                                                                        : Outcome::OtherKey;
        }
        results.push_back(std::move(result));
    }
    return results;
}

std::vector<std::filesystem::path> CorpusPages(const std::filesystem::path& corpus) {
    // The error_code form turns a missing folder into the message below rather than a filesystem
    // exception.
    const std::filesystem::path folder = (corpus / "pages").lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error("no corpus at " + corpus.lexically_normal().string() + ": there is no folder " +
                                 folder.string());
    std::vector<std::filesystem::path> pages;
    // Only the pages folder's own entries are read, and only names ending in ".html" exactly.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".html")
            pages.push_back(entry.path());
    // Sorting gives the same page order on every run.
    std::sort(pages.begin(), pages.end());
    return pages;
}

} // namespace ovra::report
