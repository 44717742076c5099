// The QuickForms bar in the browser window: picked in View > Explorer Bar, its object is made by the host,
// its form sits in the window's bar area under the bar's title with the profile's tree, and picking the
// entry again closes it. With OVRA_SCREENSHOT set (a file name), the window is saved there as a picture.

#include "apps/ovra-browser/BrowserAreas.h"
#include "browser/explorerbars/TVBandForms.h"
#include "browser/formsbar/TVBandFormsForm.h"
#include "browser/formsbar/qt/QuickFormsBarWindow.h"
#include "browser/server/OvraClassIds.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComActivation.h"
#include "platform/host/BrowserHost.h"
#include "platform/registry/Registry.h"
#include "platform/ui/qt/QtTreeView.h"
#include "tests/browser/formsbar/FormsBarFixture.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ovra::test {
namespace {

// Finds a menu action by its exact text, or returns nullptr when none matches.
QAction* EntryOf(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(BarAreaTest, TheViewMenuOpensTheQuickFormsBarInTheBarArea) {
    ProfileInstall install;
    install.WriteProfile("Home", {{"Personal", "UserID", "anna"}});
    install.Register({"Home"});
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    ASSERT_TRUE(install.Profile().LoadProfile("Home"));
    WriteQuickForms("Home", SampleSites(), SampleForms(), "");
    // The bar's class factory is registered in-process, and its cookie is revoked at the end.
    const uint32_t cookie =
        CoRegisterClassObject(CLSID_QuickFormsBar, MakeCom<ClassFactory>(CreatorOf<TVBandForms>()), "");
    const std::string key = "CLSID\\" + GuidToString(CLSID_QuickFormsBar);
    // The default value supplies the menu entry's text, and the InfoBand category makes the class
    // count as an explorer bar.
    RegKey::Create(RootKey::ClassesRoot, key)->WriteString("", "OvraScribe QuickForms");
    (void)RegKey::Create(RootKey::ClassesRoot, key + "\\Implemented Categories\\" + GuidToString(CATID_InfoBand));

    QMainWindow frame;
    BrowserAreas* areas = nullptr;
    HostOptions options;
    options.openToolBands = false;
    // The host reports band changes. areas stays null until it is built, so changes before then
    // are ignored.
    options.bandsChanged = [&areas](BrowserWindow&) {
        if (areas)
            areas->Refresh();
    };
    {
        BrowserHost host(options);
        BrowserWindow& window = host.OpenWindow();
        areas = new BrowserAreas(window, &frame);
        areas->AddViewMenu(frame.menuBar());
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* splitter = new QSplitter;
        splitter->addWidget(areas->BarArea());
        splitter->addWidget(new QTextEdit("The page"));
        layout->addWidget(splitter, 1);
        frame.setCentralWidget(central);
        frame.resize(760, 460);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

        QMenu* bars = frame.menuBar()->findChild<QMenu*>("explorerBarMenu");
        ASSERT_NE(bars, nullptr);
        // The menu is filled on aboutToShow, so the signal is emitted before searching for the
        // entry.
        emit bars->aboutToShow();
        QAction* entry = EntryOf(bars, "OvraScribe QuickForms");
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        auto* bar = areas->BarArea()->findChild<QuickFormsBarWindow*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        // The bar's first paint builds its tree from the profile's files.
        QApplication::processEvents();
        ASSERT_NE(window.FindBand(CLSID_QuickFormsBar), nullptr) << "still open";
        ASSERT_EQ(areas->BarArea()->findChild<QuickFormsBarWindow*>(), bar);
        // The tree is built now rather than on a later paint; the sample files give three
        // top-level rows.
        bar->ApplyPendingRepaint();
        EXPECT_EQ(bar->Tree().model()->rowCount({}), 3);
        bar->Form().MarkCurrentPage("", "high.example", false);
        bar->Tree().Model().Expand(bar->Form().FindNodeByKey("high.example", true));
        if (const char* file = std::getenv("OVRA_SCREENSHOT")) {
            QApplication::processEvents();
            EXPECT_TRUE(frame.grab().save(file));
        }

        // Picking the entry again closes the band.
        emit bars->aboutToShow();
        EntryOf(bars, "OvraScribe QuickForms")->trigger();
        EXPECT_EQ(window.FindBand(CLSID_QuickFormsBar), nullptr);
        // The widget is deleted later, so deferred deletes run before checking that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(areas->BarArea()->findChild<QuickFormsBarWindow*>(), nullptr);
    }
    (void)CoRevokeClassObject(cookie);
}

} // namespace
} // namespace ovra::test
