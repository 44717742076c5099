/*
 * Tests QtLocalizableForm, which presents a Qt widget tree as the named components that language
 * files address. A component is found by name without case, and only within the form's own
 * windows. Language-file property names map onto Qt text properties. Setting a value turns
 * Windows-1252 bytes into the widgets' text. Tree items are numbered in pre-order. The fixture
 * builds one widget of each kind in SetUp, and the adapter holds that form for the fixture's whole
 * life.
 */
#include "platform/ui/qt/QtLocalizableForm.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace ovra {
namespace {

// A form with one component of every kind the language files name.
class QtLocalizableFormTest : public ::testing::Test {
protected:
    // Every widget made here has the form as its Qt parent, so the form deletes them all with
    // itself.
    void SetUp() override {
        form.setObjectName("TestForm");
        form.setWindowTitle("Designed");
        Add<QLabel>("Label1", "Name");
        // An empty label text lets the tests tell an empty caption from a missing one.
        Add<QLabel>("LabelEmpty", "");
        auto* ok = Add<QPushButton>("btnOk", "OK");
        ok->setToolTip("Close the box");
        Add<QLineEdit>("Edit1", "typed")->setPlaceholderText("hint text");
        // QGroupBox has no setText, so Add skips the text and the title is set by hand.
        Add<QGroupBox>("gbCase", "")->setTitle("Case");
        auto* tabs = Add<QTabWidget>("Pages");
        // The page is made without a parent; addTab reparents it under the tab widget, which keeps
        // it inside the form.
        auto* page = new QWidget;
        page->setObjectName("tsPersonal");
        tabs->addTab(page, "Personal");
        auto* combo = Add<QComboBox>("eTitle");
        combo->setEditable(true);
        combo->setEditText("Mr");
        // The action and the menu are children of the form but not laid-out widgets; the menu is
        // still found as a component.
        auto* action = new QAction("Incorrect password !", &form);
        action->setObjectName("actError");
        auto* menu = new QMenu("Tools", &form);
        menu->setObjectName("pmMain");
        auto* tree = Add<QTreeWidget>("Tree");
        // The tree is A(A1, A2), B, so in pre-order 0 is A, 1 is A1, 2 is A2 and 3 is B.
        auto* a = new QTreeWidgetItem(tree, QStringList{"A"});
        new QTreeWidgetItem(a, QStringList{"A1"});
        new QTreeWidgetItem(a, QStringList{"A2"});
        new QTreeWidgetItem(tree, QStringList{"B"});
    }

    // The requires test lets text be set only on widget types that have setText; a null text
    // leaves the widget's default.
    template <class W> W* Add(const char* name, const char* text = nullptr) {
        W* widget = new W(&form);
        widget->setObjectName(name);
        if constexpr (requires { widget->setText(QString()); }) {
            if (text)
                widget->setText(text);
        }
        return widget;
    }

    // Throws rather than returning null, so a missing name fails at the lookup instead of through
    // a null reference.
    LocalizableComponent& Component(std::string_view name) {
        LocalizableComponent* component = adapter.FindComponent(name);
        if (!component)
            throw std::logic_error("no component " + std::string(name));
        return *component;
    }

    QWidget form;
    // Declared after form, so the adapter gets an already built widget and is destroyed before it.
    QtLocalizableForm adapter{&form};
};

TEST_F(QtLocalizableFormTest, ComponentsAreFoundWithoutCase) {
    EXPECT_EQ(adapter.Name(), "TestForm");
    EXPECT_NE(adapter.FindComponent("LABEL1"), nullptr);
    EXPECT_EQ(adapter.FindComponent("label1"), adapter.FindComponent("Label1"));
    EXPECT_EQ(adapter.FindComponent("Label2"), nullptr);
    EXPECT_EQ(adapter.FindComponent(""), nullptr);
    EXPECT_NE(adapter.FindComponent("pmMain"), nullptr) << "a pop-up menu is a window of the form's own";
}

// The dialog is a Qt child of the form but a window of its own, so neither it nor its button
// counts as a component.
TEST_F(QtLocalizableFormTest, AFormOpenedOverItIsNoneOfItsComponents) {
    auto* dialog = new QDialog(&form);
    dialog->setObjectName("PasswordForm");
    auto* inner = new QPushButton("Ok", dialog);
    inner->setObjectName("btnCancel");
    EXPECT_EQ(adapter.FindComponent("PasswordForm"), nullptr);
    EXPECT_EQ(adapter.FindComponent("btnCancel"), nullptr);
}

TEST_F(QtLocalizableFormTest, LanguageFilePropertyNamesMapToQt) {
    struct Case {
        const char* component; // empty: the form
        const char* property;
        std::optional<std::string> value;
    } const cases[] = {
        {"", "Caption", "Designed"},
        {"Label1", "caption", "Name"},
        {"LabelEmpty", "Caption", ""},
        {"btnOk", "Caption", "OK"},
        {"btnOk", "Hint", "Close the box"},
        {"Edit1", "Text", "typed"},
        {"Edit1", "Caption", std::nullopt},
        {"Edit1", "PlaceholderText", "hint text"}, // any QString property, found without case
        {"gbCase", "Caption", "Case"},
        {"tsPersonal", "Caption", "Personal"},
        {"eTitle", "Text", "Mr"},
        {"actError", "Caption", "Incorrect password !"},
        {"pmMain", "Caption", "Tools"},
        {"Label1", "Font", std::nullopt},       // not a string
        {"Label1", "ObjectName", std::nullopt}, // the component's identity is no text
        {"Label1", "Items", std::nullopt},
    };
    for (const Case& c : cases) {
        // An empty component name selects the adapter itself, which stands for the form.
        LocalizableComponent& target = *c.component ? Component(c.component) : adapter;
        EXPECT_EQ(target.StringProperty(c.property), c.value) << c.component << "." << c.property;
    }
}

TEST_F(QtLocalizableFormTest, SettingReachesTheWidgets) {
    adapter.SetStringProperty("Caption", "Titel");
    // Byte 0xE4 becomes ä in the widget, as the check below shows.
    Component("label1").SetStringProperty("Caption", "N\xE4me"); // Windows-1252 a-umlaut
    Component("btnOk").SetStringProperty("Hint", "Schlie\xDF"
                                                 "en");
    Component("tsPersonal").SetStringProperty("Caption", "Pers\xF6nlich");
    Component("eTitle").SetStringProperty("Text", "Herr");
    Component("actError").SetStringProperty("Caption", "Falsch");
    EXPECT_EQ(form.windowTitle(), "Titel");
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), QString::fromUtf8("N\u00e4me"));
    EXPECT_EQ(form.findChild<QPushButton*>("btnOk")->toolTip(), QString::fromUtf8("Schlie\u00dfen"));
    EXPECT_EQ(form.findChild<QTabWidget*>("Pages")->tabText(0), QString::fromUtf8("Pers\u00f6nlich"));
    EXPECT_EQ(form.findChild<QComboBox*>("eTitle")->currentText(), "Herr");
    EXPECT_EQ(form.findChild<QAction*>("actError")->text(), "Falsch");
}

TEST_F(QtLocalizableFormTest, TreeNodesCountInPreOrder) {
    LocalizableComponent& tree = Component("Tree");
    EXPECT_TRUE(tree.IsTreeView());
    EXPECT_FALSE(Component("Label1").IsTreeView());
    tree.SetTreeNodeText(2, "second child");
    tree.SetTreeNodeText(3, "second root");
    auto* widget = form.findChild<QTreeWidget*>("Tree");
    EXPECT_EQ(widget->topLevelItem(0)->child(1)->text(0), "second child");
    EXPECT_EQ(widget->topLevelItem(1)->text(0), "second root");
    // Index 4 is past the last of the four nodes, and a negative index is refused the same way.
    EXPECT_THROW(tree.SetTreeNodeText(4, "x"), std::out_of_range);
    EXPECT_THROW(tree.SetTreeNodeText(-1, "x"), std::out_of_range);
}

} // namespace
} // namespace ovra
