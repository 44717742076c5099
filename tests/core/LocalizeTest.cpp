/*
 * Tests localisation of forms and components, the choice of language file, and the line lookups of
 * TranslateText and LoadLangSection. FakeForm and FakeComponent implement the localisation
 * interfaces with case-insensitive maps of string properties and an optional list of tree nodes.
 * Each test uses a LangInstall fixture that writes LangList.ini and the language files and sets
 * the selected language. The expectations fix how LocalizeForm applies a form's section: lines are
 * taken in file order as "Component.Property=value", against the form's own properties or its
 * named components.
 */
#include "core/Localize.h"

#include "platform/text/AnsiText.h"
#include "tests/fixtures/LangInstall.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace ovra {
namespace {

// A component with string properties, other properties and an optional tree (nodes in pre-order).
class FakeComponent : public LocalizableComponent {
public:
    // The lookup ignores case through SameText. An unknown property gives nullopt, which is why
    // "Label1.Hint" is never created on Label1.
    std::optional<std::string> StringProperty(std::string_view property) const override {
        for (const auto& [name, value] : strings)
            if (SameText(name, property))
                return value;
        return std::nullopt;
    }
    // Changes only properties that already exist; an unknown name is ignored, so localisation can
    // never add a property.
    void SetStringProperty(std::string_view property, std::string_view value) override {
        for (auto& [name, current] : strings)
            if (SameText(name, property))
                current = value;
    }
    bool IsTreeView() const override { return tree.has_value(); }
    // Out-of-range indices throw std::out_of_range; the bad-tree-index test relies on this for
    // "Tree.Items.3" on a three-node tree.
    void SetTreeNodeText(int index, std::string_view text) override {
        if (!tree || index < 0 || static_cast<size_t>(index) >= tree->size())
            throw std::out_of_range("no item " + std::to_string(index));
        (*tree)[static_cast<size_t>(index)] = text;
    }

    std::map<std::string, std::string> strings;
    // The node texts in pre-order. Without a value the component is not a tree view.
    std::optional<std::vector<std::string>> tree;
};

class FakeForm final : public LocalizableForm {
public:
    // The form's own Caption sits in m_self, so "<FormName>.Caption" lines reach it through the
    // same string-property code as any component.
    explicit FakeForm(std::string name) : m_name(std::move(name)) { m_self.strings["Caption"] = "Enter password"; }
    std::string Name() const override { return m_name; }
    // Case-insensitive like the property lookup; names with no component, such as "Missing", give
    // nullptr.
    LocalizableComponent* FindComponent(std::string_view name) override {
        for (auto& [componentName, component] : components)
            if (SameText(componentName, name))
                return &component;
        return nullptr;
    }
    std::optional<std::string> StringProperty(std::string_view p) const override { return self().StringProperty(p); }
    void SetStringProperty(std::string_view p, std::string_view v) override { self().SetStringProperty(p, v); }
    bool IsTreeView() const override { return false; }
    void SetTreeNodeText(int, std::string_view) override {}

    // Creates the component if needed and returns it, so a caller can add more properties, as
    // PasswordForm does with the Hint of btnCancel.
    FakeComponent& Add(const std::string& name, const std::string& caption) {
        components[name].strings["Caption"] = caption;
        return components[name];
    }
    // Uses map::at, so asking for a component or caption that does not exist throws instead of
    // returning an empty text.
    std::string Text(const std::string& name) { return components.at(name).strings.at("Caption"); }
    std::string Caption() const { return *StringProperty("Caption"); }

    std::map<std::string, FakeComponent> components;

private:
    // Casts away const so that the const getter and the non-const setter both work on the one
    // m_self.
    FakeComponent& self() const { return const_cast<FakeForm*>(this)->m_self; }
    std::string m_name;
    FakeComponent m_self;
};

// The password dialog as designed, with the parts the cases below need.
FakeForm PasswordForm(const std::string& name = "PasswordForm") {
    FakeForm form(name);
    form.Add("cPassword1", "Password");
    form.Add("btnCancel", "Cancel").strings["Hint"] = "";
    form.Add("actError", "Incorrect password !");
    return form;
}

// One line per rule. The form expects "Titel" even though a differently cased "testform.Caption"
// follows, so only the exact form name targets the form itself, while component and property names
// match without case. Font lines, a key with no dot, a line without "=" and an unknown component
// change nothing. Both "Items" and "Item" index tree nodes, giving {"first", "b", "third"}.
const char kFormFile[] = "[TestForm]\r\n"
                         "TestForm.Caption=Titel\r\n"
                         "Label1.Caption=Erste\r\n"
                         "LABEL2.caption=Zweite\r\n"
                         "testform.Caption=not the form\r\n"
                         "Label3.Caption=\r\n"
                         "LabelEmpty.Caption=never shown\r\n"
                         "Label1.Hint=no hint property\r\n"
                         "Label1.Font=Arial\r\n"
                         "Label1.Font.Name=Arial\r\n"
                         "Missing.Caption=nobody\r\n"
                         "NoDot=x\r\n"
                         "Label4.Caption\r\n"
                         "Tree.Items.2=third\r\n"
                         "Tree.Item.0=first\r\n";

FakeForm TestForm() {
    FakeForm form("TestForm");
    form.Add("Label1", "One");
    form.Add("Label2", "Two");
    form.Add("Label3", "Three");
    form.Add("Label4", "Four");
    form.Add("LabelEmpty", "");
    // Three nodes, so index 2 is the last valid one and 3 is out of range.
    form.components["Tree"].tree = std::vector<std::string>{"a", "b", "c"};
    return form;
}

TEST(Localize, WithoutLangListEverythingStaysAsDesigned) {
    // With no LangList.ini nothing is localised, no file is named, TranslateText ignores even
    // matching lines, and LoadLangSection leaves the list null.
    test::LangInstall install(test::WithLangList::No);
    FakeForm form = PasswordForm();
    LocalizeForm(form);
    EXPECT_EQ(form.Caption(), "Enter password");
    EXPECT_EQ(GetLangFile(), "");
    LangLines lines = {"Fill Form=Formular"};
    EXPECT_EQ(TranslateText("Fill Form", &lines), "Fill Form");
    std::unique_ptr<LangLines> list;
    LoadLangSection("ToolBandForm", list);
    EXPECT_EQ(list, nullptr);
}

TEST(Localize, LanguageNameAndFileDefaults) {
    test::LangInstall install;
    EXPECT_EQ(GetLangName(), "English");
    EXPECT_EQ(GetLangFile(), LangDir() + "_English.ini");
    install.SetLanguage("German");
    EXPECT_EQ(GetLangFile(), LangDir() + "_German.ini");
    // An empty language name falls back to English.
    install.SetLanguage("");
    EXPECT_EQ(GetLangName(), "English");
    // A LangList whose Lang section lacks English still yields the default "_English.ini" path.
    install.WriteLangFile("LangList.ini", "[Lang]\r\nGerman=_German.ini\r\n");
    EXPECT_EQ(GetLangFile(), LangDir() + "_English.ini") << "no English key: the default file";
}

TEST(Localize, TheLanguageSwitchTakesEffectAtTheNextCall) {
    test::LangInstall install;
    install.SetLanguage("German");
    FakeForm form = PasswordForm();
    LocalizeForm(form);
    EXPECT_EQ(form.Caption(), "Passwort eingeben");
    EXPECT_EQ(form.Text("btnCancel"), "Abbrechen");
    EXPECT_EQ(form.Text("actError"), "Falsches Passwort !");
    // The second call reads the newly selected file; because the English file holds the designed
    // texts, the form returns to its designed state.
    install.SetLanguage("English");
    LocalizeForm(form);
    EXPECT_EQ(form.Caption(), "Enter password");
    EXPECT_EQ(form.Text("btnCancel"), "Cancel");
}

TEST(Localize, SecondInstanceUsesTheFirstOnesSection) {
    test::LangInstall install;
    install.SetLanguage("German");
    // A "_2" suffix makes a second instance use the section of the first; an unknown name with or
    // without the suffix stays as designed.
    FakeForm second = PasswordForm("PasswordForm_2");
    LocalizeForm(second);
    EXPECT_EQ(second.Caption(), "Passwort eingeben");
    FakeForm unknown = PasswordForm("Unknown");
    FakeForm unknownSecond = PasswordForm("Unknown_2");
    LocalizeForm(unknown);
    LocalizeForm(unknownSecond);
    EXPECT_EQ(unknown.Caption(), "Enter password");
    EXPECT_EQ(unknownSecond.Caption(), "Enter password");
}

TEST(Localize, LinesApplyByTheRulesOfTheKeys) {
    test::LangInstall install;
    install.WriteLangFile("_English.ini", kFormFile);
    FakeForm form = TestForm();
    LocalizeForm(form);
    EXPECT_EQ(form.Caption(), "Titel");
    EXPECT_EQ(form.Text("Label1"), "Erste");
    EXPECT_EQ(form.Text("Label2"), "Zweite") << "component and property names match without case";
    EXPECT_EQ(form.Text("Label3"), "") << "an empty value empties a designed text";
    EXPECT_EQ(form.Text("LabelEmpty"), "") << "an empty design is never localised";
    EXPECT_EQ(form.Text("Label4"), "Four") << "a line without \"=\" names nothing";
    EXPECT_EQ(form.components.at("Label1").strings.count("Hint"), 0u);
    EXPECT_EQ(*form.components.at("Tree").tree, (std::vector<std::string>{"first", "b", "third"}));
}

TEST(Localize, BadTreeIndexEndsTheLocalisationAfterTheLinesBeforeIt) {
    test::LangInstall install;
    struct Case {
        const char* line;
        bool invalidNumber;
    } const cases[] = {
        {"Tree.Items.x=bad", true}, {"Tree.Items.3=bad", false}, {"Tree.Items=bad", true}, {"Tree.Items.1a=bad", true}};
    // The line before the bad index is applied, the bad one throws, and the line after it is never
    // reached. Non-numbers ("x", "1a", or no index at all) throw invalid_argument; index 3 on
    // three nodes throws out_of_range.
    for (const Case& c : cases) {
        install.WriteLangFile("_English.ini", std::string("[TestForm]\r\nLabel1.Caption=before\r\n") + c.line +
                                                  "\r\nLabel2.Caption=after\r\n");
        FakeForm form = TestForm();
        if (c.invalidNumber)
            EXPECT_THROW(LocalizeForm(form), std::invalid_argument) << c.line;
        else
            EXPECT_THROW(LocalizeForm(form), std::out_of_range) << c.line;
        EXPECT_EQ(form.Text("Label1"), "before") << c.line;
        EXPECT_EQ(form.Text("Label2"), "Two") << c.line;
    }
}

TEST(Localize, MissingSectionsAndFilesChangeNothing) {
    test::LangInstall install;
    // A LangList pointing to a missing file, or a file without this form's section, leaves the
    // form unchanged.
    install.WriteLangFile("LangList.ini", "[Lang]\r\nEnglish=_Missing.ini\r\n");
    FakeForm form = TestForm();
    LocalizeForm(form);
    EXPECT_EQ(form.Text("Label1"), "One");
    install.WriteLangFile("LangList.ini", "[Lang]\r\nEnglish=_English.ini\r\n");
    install.WriteLangFile("_English.ini", "[OtherForm]\r\nLabel1.Caption=x\r\n");
    LocalizeForm(form);
    EXPECT_EQ(form.Text("Label1"), "One");
}

TEST(Localize, TranslateText) {
    test::LangInstall install;
    struct Case {
        LangLines lines;
        const char* text;
        const char* expected;
    } const cases[] = {
        {{"fill form=Remplir"}, "Fill Form", "Remplir"},
        {{"Fill Form="}, "Fill Form", "Fill Form"},
        {{"Fill Form=", "FILL FORM=Second"}, "Fill Form", "Second"},
        {{"Fill Form=A=B"}, "Fill Form", "A=B"},
        {{"Fill Formular=x", "no equals"}, "Fill Form", "Fill Form"},
        {{}, "Fill Form", "Fill Form"},
        {{"=x"}, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateText(c.text, &c.lines), c.expected) << c.text;
    // A null list returns the text unchanged.
    EXPECT_EQ(TranslateText("Fill Form", nullptr), "Fill Form");
}

TEST(Localize, LoadLangSectionKeepsTheOldLinesWhenTheNewLanguageLacksTheSection) {
    test::LangInstall install;
    std::unique_ptr<LangLines> list;
    // An empty section name loads nothing and leaves the list null.
    LoadLangSection("", list);
    EXPECT_EQ(list, nullptr);
    install.SetLanguage("German");
    LoadLangSection("ToolBandForm", list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TranslateText("Fill Form", list.get()), "Formular ausf\xFCllen");
    install.WriteLangFile("_German.ini", "[AboutBox]\r\nbOk.Caption=OK\r\n");
    // The German file now lacks ToolBandForm, so the earlier German lines are kept rather than
    // cleared.
    LoadLangSection("ToolBandForm", list);
    EXPECT_EQ(TranslateText("Fill Form", list.get()), "Formular ausf\xFCllen");
    install.SetLanguage("English");
    LoadLangSection("ToolBandForm", list);
    EXPECT_EQ(TranslateText("Fill Form", list.get()), "Fill Form");
    // Switching to English replaces the list, whose first line is the English ToolBandForm entry.
    EXPECT_EQ(list->front(), "OvraScribe=OvraScribe");
}

} // namespace
} // namespace ovra
