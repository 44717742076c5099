/*
 * Tests LocalizeForm against language files written into a test install. The form named TestForm_1
 * is localised from the [TestForm] section. Widgets are matched by object name regardless of case.
 * An out-of-range item index is reported in one error box and stops the rest of the section, while
 * entries already applied stay in place.
 */
#include "core/forms/LocalizeWidget.h"

#include "platform/ui/FakeMessageBoxes.h"
#include "tests/fixtures/LangInstall.h"

#include <QLabel>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace ovra {
namespace {

struct TestForm {
    TestForm() {
        form.setObjectName("TestForm_1");
        form.setWindowTitle("Designed");
        label1->setObjectName("Label1");
        label2->setObjectName("Label2");
        tree->setObjectName("Tree");
        // Tree items are numbered in order over the whole tree: the root Profiles is 0 and its
        // child Home is 1.
        auto* root = new QTreeWidgetItem(tree, QStringList{"Profiles"});
        new QTreeWidgetItem(root, QStringList{"Home"});
    }
    QWidget form;
    // The labels and the tree are parented to form, which deletes them; form is declared first, so
    // it exists when they are made.
    QLabel* label1 = new QLabel("One", &form);
    QLabel* label2 = new QLabel("Two", &form);
    QTreeWidget* tree = new QTreeWidget(&form);
};

TEST(LocalizeWidget, AMalformedFileNeverTakesTheFormDown) {
    test::LangInstall install;
    // label1 in lower case still reaches Label1, and the Label2 line without '=' is passed over.
    // Index 7 is beyond the two items, so it is reported and the later Label2 line is never
    // applied.
    install.WriteLangFile("_English.ini", "[TestForm]\r\n"
                                          "TestForm.Caption=Localised\r\n"
                                          "label1.caption=Eins\r\n"
                                          "Label2.Caption\r\n"
                                          "Tree.Items.1=Heim\r\n"
                                          "Tree.Items.7=beyond\r\n"
                                          "Label2.Caption=never reached\r\n");
    FakeMessageBoxes boxes;
    TestForm test;
    LocalizeForm(&test.form);
    EXPECT_EQ(test.form.windowTitle(), "Localised");
    EXPECT_EQ(test.label1->text(), "Eins");
    EXPECT_EQ(test.label2->text(), "Two");
    EXPECT_EQ(test.tree->topLevelItem(0)->child(0)->text(0), "Heim");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "OvraScribe");
    EXPECT_EQ(boxes.Shown()[0].icon, MsgIcon::Error);
    // The message names both the tree and the index that was out of range.
    EXPECT_NE(boxes.Shown()[0].text.find("Tree"), std::string::npos) << boxes.Shown()[0].text;
    EXPECT_NE(boxes.Shown()[0].text.find('7'), std::string::npos) << boxes.Shown()[0].text;
}

TEST(LocalizeWidget, AWellFormedFileShowsNoBox) {
    test::LangInstall install;
    install.WriteLangFile("_English.ini", "[TestForm]\r\nTree.Items.0=Alle\r\n");
    FakeMessageBoxes boxes;
    TestForm test;
    LocalizeForm(&test.form);
    EXPECT_EQ(test.tree->topLevelItem(0)->text(0), "Alle");
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
} // namespace ovra
