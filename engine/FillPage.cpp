#include "engine/FillPage.h"

#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "core/WordDelimiters.h"
#include "core/pagekeys/FormKeys.h"
#include "engine/FieldPositions.h"
#include "engine/FillField.h"
#include "engine/PageFillState.h"
#include "engine/PageText.h"
#include "engine/QuickFormsStore.h"
#include "engine/TFindList.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ovra {

namespace {

bool Holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string Attribute(IHTMLElement* element, const std::string& name, bool* present = nullptr) {
    Variant value;
    CheckPageCall(element->getAttribute(name, 0, &value), "getAttribute(" + name + ")");
    if (present)
        *present = !value.IsNull() && !value.IsEmpty();
    return value.ToText();
}

std::string LowerTag(IHTMLElement* element) {
    std::string tag;
    CheckPageCall(element->get_tagName(&tag), "tagName");
    return AnsiLowerCase(tag);
}

// The kinds of element a fill looks at; the walk asks the page only for these, so that the page's other
// elements cost it no object each.
const std::vector<std::string> kFieldTags = {"input", "select", "textarea"};

// The entry count of a selection list; nothing for any other element.
std::optional<int32_t> ListLength(IHTMLElement* element) {
    if (LowerTag(element) != "select")
        return std::nullopt;
    ComPtr<IHTMLSelectElement> list = ComPtr<IHTMLElement>(element).As<IHTMLSelectElement>();
    if (!list)
        throw std::runtime_error("a selection list answers no list interface");
    int32_t count = 0;
    CheckPageCall(list->get_length(&count), "length");
    return count;
}

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Whether the user can see the field. A field the user cannot see is never filled: pages hide fields to
// collect profile values the user does not know they hand over. An element that cannot tell counts as seen.
bool IsSeen(IHTMLElement* element) {
    const ComPtr<IHTMLElementVisibility> visibility = ComPtr<IHTMLElement>(element).As<IHTMLElementVisibility>();
    bool shown = true;
    if (visibility)
        CheckPageCall(visibility->get_shown(&shown), "shown");
    return shown;
}

void SetValueDirectly(IHTMLElement* element, const std::string& value) {
    CheckPageCall(element->setAttribute("value", Variant(value), 0), "setAttribute(value)");
}

// One FillPage call: the page text with its name index, the forms file in memory, and the walk's
// bookkeeping. The last label-matched field's key and name live here too: every fill starts them afresh and
// only its own continuation rules read them, so no other window's fill can change them between two fields.
// The composite counters are the current window's (TProfile::Getvalue sets them there).
class PageFill {
public:
    PageFill(IHTMLDocument2* doc, FillMode mode, std::string_view formKey)
        : m_doc(doc), m_mode(mode), m_givenFormKey(formKey) {}

    [[nodiscard]] int Count() const { return m_fillCount; }

    void Run() {
        ComPtr<IHTMLElementCollection> all;
        ComPtr<IHTMLElement> body;
        CheckPageCall(m_doc->get_all(all.Put()), "all");
        CheckPageCall(m_doc->get_body(body.Put()), "body");
        if (!all || !body)
            return;
        std::string html;
        CheckPageCall(body->get_innerHTML(&html), "innerHTML");
        m_pageText = MakePageText(html);
        const TProfile* profile = ThreadProfile();
        if (!profile)
            throw std::runtime_error("the window has no profile to fill the page from");
        m_forms.emplace(FormsFileName(profile->FName()));
        m_counters = &CurrentWindowContext().Counters();
        *m_counters = CompositeCounters{};

        ComPtr<IHTMLElementCollection> fields;
        CheckPageCall(all->tags(kFieldTags, fields.Put()), "all.tags");
        if (!fields)
            return;
        int32_t length = 0;
        CheckPageCall(fields->get_length(&length), "fields.length");
        m_positions.emplace(m_pageText, FieldNames(fields.Get(), length));
        for (int32_t i = 0; i < length; ++i) {
            ComPtr<IHTMLElement> element;
            CheckPageCall(fields->item(i, element.Put()), "fields.item");
            if (element)
                Visit(element.Get());
        }
        // Only the switch-offs are written, into the file as it is now: entries that another window recorded
        // while this page was filled stay.
        if (!m_switchOffs.empty())
            MemIniFile::Modify(m_forms->FileName(), [this](MemIniFile& forms) {
                for (const auto& off : m_switchOffs)
                    SwitchOffField(forms, off.formKey, off.fieldKey, off.link);
            });
    }

private:
    // The names of the page's fields, for the name index. A name that cannot be read here is searched for
    // literally when the walk reaches it (and the walk meets the same error, in its turn).
    static std::vector<std::string> FieldNames(IHTMLElementCollection* fields, int32_t length) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < length; ++i) {
            try {
                ComPtr<IHTMLElement> element;
                CheckPageCall(fields->item(i, element.Put()), "fields.item");
                if (element)
                    names.push_back(AnsiLowerCase(Attribute(element.Get(), "name")));
            } catch (...) {
            }
        }
        return names;
    }

    // One field of the page, in document order.
    void Visit(IHTMLElement* element) {
        const std::string tag = LowerTag(element);
        const std::string type = AnsiLowerCase(Attribute(element, "type"));
        if (tag == "input" && type == "button")
            return;
        bool named = false;
        const std::string rawName = Attribute(element, "name", &named);
        const std::string name = AnsiLowerCase(rawName);
        const std::size_t position = m_positions->Find(name, m_searchFrom);
        // A field the user cannot see is passed over like a hidden input: its position still moves the search.
        if (!Holds(type, "hidden") && !Holds(type, "reset") && !Holds(type, "submit") && !name.empty() &&
            IsSeen(element)) {
            const ComPtr<IHTMLElement> form = FindParentForm(element);
            if (!form || !FillStored(form.Get(), element, name))
                MatchLabel(form.Get(), element, name, position);
        }
        m_searchFrom = position == 0 ? 1 : position;
        FocusRecord& focus = CurrentFocus();
        if (named && rawName == focus.name)
            focus.value = Attribute(element, "value");
    }

    // The stored entry of a field of a form: true when the field was given one.
    bool FillStored(IHTMLElement* form, IHTMLElement* element, const std::string& name) {
        const std::string& section = m_givenFormKey.empty() ? FormKeyOf(form) : m_givenFormKey;
        StoredField stored = ReadStoredField(*m_forms, section, name);
        const bool hasEntry = !stored.link.empty() || !stored.value.empty();
        if (hasEntry && (m_mode == FillMode::Unlink || !stored.del.empty())) {
            (void)FillField(form, element, "", " ", "");
            SwitchOffField(*m_forms, section, name, stored.link);
            m_switchOffs.push_back({section, name, stored.link});
            return false;
        }
        if (!hasEntry)
            return false;
        if (FillField(form, element, stored.link, stored.value, LinkedFieldColor()))
            ++m_fillCount;
        return true;
    }

    // One form key per form: page address, "|", form action.
    const std::string& FormKeyOf(IHTMLElement* form) {
        ComPtr<IUnknown> identity = IdentityOf(form);
        const auto known = m_formKeys.find(identity.Get());
        if (known != m_formKeys.end())
            return known->second.second;
        if (!m_url) {
            m_url.emplace();
            CheckPageCall(m_doc->get_URL(&*m_url), "URL");
        }
        std::string key = MakeFormKey(*m_url, form);
        IUnknown* raw = identity.Get();
        return m_formKeys.emplace(raw, std::make_pair(std::move(identity), std::move(key))).first->second.second;
    }

    void MatchLabel(IHTMLElement* form, IHTMLElement* element, const std::string& name, std::size_t position) {
        for (int32_t* counter : {&m_counters->fullNameParts, &m_counters->phoneParts, &m_counters->birthDateParts,
                                 &m_counters->cardExpiresParts})
            if (*counter > 0)
                --*counter;
        const std::string label = Label(position);
        m_firstMatch = false;
        m_labelStart = position;
        if (position != 0)
            m_lastFound = position;
        std::string key;
        std::string value;
        if (TrimBlanks(label).size() >= 2)
            FindList().FindStr(label, name, key);
        else
            Continue(form, element, name, key, value);
        (void)FillField(form, element, key, value, FilledFieldColor());
        m_prevField = ComPtr<IHTMLElement>(element);
        m_lastKey = key;
        m_lastFieldName = name;
    }

    // The label of a field at `position`. After a field whose name was not found the label runs from the
    // start of the page, so every such field would cost the whole page again. It is cut from the last
    // field that was found instead (where the label would have started without the unfound field); only
    // when that text holds no label (fewer than three word characters) is it cut again from a fixed window
    // in front of the field, which holds the text the label would have reached back to. Each label then
    // costs its own text or the window, never the page.
    [[nodiscard]] std::string Label(std::size_t position) const {
        if (m_labelStart != 0 || position == 0)
            return CutLabel(m_pageText, m_labelStart, position, m_firstMatch);
        const std::size_t windowStart = position > kLabelWindow ? position - kLabelWindow : 0;
        if (m_lastFound > windowStart && m_lastFound < position) {
            std::string label = CutLabel(m_pageText, m_lastFound, position, m_firstMatch);
            if (std::count_if(label.begin(), label.end(), [](char c) { return !IsWordDelimiter(c); }) >= 3)
                return label;
        }
        return CutLabel(m_pageText, windowStart, position, m_firstMatch);
    }

    // The continuation rules for a field without a label of its own, in order; a later rule overwrites
    // the key an earlier one chose.
    void Continue(IHTMLElement* form, IHTMLElement* element, const std::string& name, std::string& key,
                  std::string& value) {
        // The rules read the counters as the field found them; values handed out here count from the
        // next field on.
        const CompositeCounters now = *m_counters;
        IHTMLElement* prev = m_prevField.Get();
        if (now.cardExpiresParts == 1) {
            if (prev) {
                ExpiryKey(m_lastFieldName, prev, key);
                (void)FillField(form, prev, key, "", FilledFieldColor());
            }
            ExpiryKey(name, element, key);
        }
        if (now.birthDateParts == 2 && prev) {
            BirthKey(m_lastFieldName, prev, key);
            (void)FillField(form, prev, key, "", FilledFieldColor());
        }
        if (now.birthDateParts == 2 || now.birthDateParts == 1)
            BirthKey(name, element, key);
        if (now.phoneParts == 1 && prev) {
            const TProfile& profile = Profile();
            SetValueDirectly(prev, profile.Getvalue(m_lastKey, 1));
            value = profile.Getvalue(m_lastKey, 2);
            // One split per phone value: the number box gets no phone key and the pair is complete, so a
            // further box without a label neither receives the code again nor empties the number box.
            key.clear();
            m_counters->phoneParts = 0;
        }
        if (now.fullNameParts == 1) {
            key = "LastName";
        } else if (now.fullNameParts == 2) {
            key = "MiddleName";
            if (prev)
                SetValueDirectly(prev, Profile().Getvalue("firstname", 0));
        }
    }

    static void ExpiryKey(std::string_view fieldName, IHTMLElement* field, std::string& key) {
        if (Holds(fieldName, "mon"))
            key = "CardExpiresMonth";
        else if (Holds(fieldName, "year"))
            key = "CardExpiresYear";
        if (key.empty()) {
            const auto entries = ListLength(field);
            if (entries && (*entries == 12 || *entries == 13))
                key = "CardExpiresMonth";
        }
    }

    static void BirthKey(std::string_view fieldName, IHTMLElement* field, std::string& key) {
        if (Holds(fieldName, "day"))
            key = "BirthDay";
        else if (Holds(fieldName, "mon"))
            key = "BirthMonth";
        else if (Holds(fieldName, "year"))
            key = "BirthYear";
        if (key.empty()) {
            const auto entries = ListLength(field);
            if (entries && *entries >= 28 && *entries <= 31)
                key = "BirthDay";
            else if (entries && (*entries == 12 || *entries == 13))
                key = "BirthMonth";
        }
    }

    static const TProfile& Profile() {
        const TProfile* profile = ThreadProfile();
        if (!profile)
            throw std::runtime_error("the window has no profile to fill the page from");
        return *profile;
    }

    IHTMLDocument2* m_doc;
    FillMode m_mode;
    std::string m_givenFormKey;
    std::string m_pageText;
    std::optional<FieldPositionIndex> m_positions;
    std::optional<MemIniFile> m_forms;
    std::optional<std::string> m_url;
    std::map<IUnknown*, std::pair<ComPtr<IUnknown>, std::string>> m_formKeys;
    CompositeCounters* m_counters = nullptr;
    struct SwitchOff {
        std::string formKey, fieldKey, link;
    };
    std::vector<SwitchOff> m_switchOffs;
    int m_fillCount = 0;
    std::size_t m_searchFrom = 1;
    std::size_t m_labelStart = 1;
    std::size_t m_lastFound = 0; // position of the last label-matched field whose name was found
    static constexpr std::size_t kLabelWindow = 8192;
    bool m_firstMatch = true;
    ComPtr<IHTMLElement> m_prevField;
    std::string m_lastKey;
    std::string m_lastFieldName;
};

} // namespace

int FillPage(IHTMLDocument2* doc, FillMode mode, std::string_view formKey) noexcept {
    if (!doc)
        return 0;
    PageFill fill(doc, mode, formKey);
    try {
        fill.Run();
    } catch (...) {
    }
    return fill.Count();
}

} // namespace ovra
