// The QuickForms bar's Qt window: its parts by name, the first paint that builds the tree, clicks and the
// expand button reaching the form, the marks drawn in the style of the rules, and the pop-up menu. With
// OVRA_SCREENSHOT set (a file name), the bar with its menu open is saved there as a picture.

#include "browser/formsbar/qt/QuickFormsBarWindow.h"
#include "browser/formsbar/qt/BarPictures.h"
#include "core/WindowContext.h"
#include "platform/dom/PrintPreview.h"
#include "platform/host/BrowserHost.h"
#include "platform/ui/qt/QtPrintPreview.h"
#include "platform/ui/qt/QtTreeView.h"
#include "platform/ui/qt/QtUi.h"
#include "tests/browser/formsbar/FormsBarFixture.h"
#include "tests/fixtures/ScriptSamples.h"
#include "tests/platform/ui/QtInputBoxAnswer.h"
#include "tests/platform/ui/QtShownHint.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <filesystem>

namespace ovra {

// The preview's dialog and the page as it is laid out for printing.
class QtPrintPreviewTestApi {
public:
    static QPrintPreviewDialog& Dialog(QtPrintPreview& preview) { return preview.Dialog(); }
    static const QTextDocument& Document(const QtPrintPreview& preview) { return preview.Document(); }
};

} // namespace ovra

namespace ovra::test {
namespace {

class QuickFormsBarWindowTest : public ::testing::Test {
protected:
    QuickFormsBarWindowTest() {
        install.WriteProfile("Home", {{"Personal", "UserID", "anna"}});
        install.WriteProfile("Work", {{"Personal", "UserID", "w"}});
        install.Register({"Home", "Work"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        EXPECT_TRUE(install.Profile().LoadProfile("Home"));
        WriteQuickForms("Home", SampleSites(), SampleForms(), "");
        bar = std::make_unique<QuickFormsBarWindow>();
        bar->Form().SetBrowser(browser);
        bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        bar->ApplyPendingRepaint();
    }

    [[nodiscard]] QRect RectOf(const TreeNode* node) const { return bar->Tree().visualRect(bar->Tree().IndexOf(node)); }

    ProfileInstall install;
    ComPtr<RecordingBrowser> browser = MakeCom<RecordingBrowser>();
    std::unique_ptr<QuickFormsBarWindow> bar;
};

TEST_F(QuickFormsBarWindowTest, ShowsTheProfileAndBuildsTheTreeAtItsFirstPaint) {
    auto* name = bar->findChild<QLabel*>("cProfileName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Home");
    EXPECT_EQ(name->textFormat(), Qt::PlainText) << "a profile name is never taken for markup";
    EXPECT_EQ(name->pos(), QPoint(48, 16));
    ASSERT_NE(bar->findChild<QtTreeView*>("Tree"), nullptr);
    EXPECT_EQ(bar->Tree().model()->rowCount({}), 3);
    EXPECT_EQ(bar->Tree().y(), 57);
    EXPECT_TRUE(bar->TreeOnScreen());
    bar->hide();
    EXPECT_FALSE(bar->TreeOnScreen());
}

// Qt paints the bar outside any call of its browser window, while another window's context (or none) is
// current: the header still shows the picture of the bar's own window profile, the padlock when it is locked.
TEST_F(QuickFormsBarWindowTest, TheHeaderShowsThePictureOfItsOwnWindowsProfile) {
    install.WriteProfile("Safe", {{"Personal", "UserID", "s"}}, "pw");
    install.Register({"Safe"});
    const std::vector<QPixmap> pictures = ProfilePictures();
    struct Case {
        const char* profile;
        std::optional<std::string> password; // the dialog's answer; none: cancelled
        int picture;
    };
    for (const Case& c : {Case{"Home", std::nullopt, 0}, Case{"Safe", std::nullopt, 3}, Case{"Safe", "pw", 4}}) {
        SCOPED_TRACE(std::string(c.profile) + ", picture " + std::to_string(c.picture));
        install.answers = {c.password};
        (void)install.Profile().LoadProfile(c.profile);
        const QPixmap& picture = pictures.at(static_cast<size_t>(c.picture));
        QImage expected(picture.size(), QImage::Format_RGB32);
        expected.fill(bar->palette().color(QPalette::Window));
        QPainter(&expected).drawPixmap(0, 0, picture);

        WindowContext elsewhere;
        const WindowContextScope outside(elsewhere);
        const QImage header =
            bar->grab(QRect(QPoint(8, 8), picture.size())).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(header == expected);
    }
}

TEST_F(QuickFormsBarWindowTest, ShowingTheBarAgainReadsItsColoursAnew) {
    RegWriteInteger("QuickForms Background", static_cast<int32_t>(RGB(1, 2, 3)), kSectionColor);
    bar->hide();
    bar->show();
    EXPECT_EQ(bar->Form().BackgroundColor(), RGB(1, 2, 3));
}

TEST_F(QuickFormsBarWindowTest, ClicksAndTheExpandButtonReachTheForm) {
    TreeNode* high = bar->Form().FindNodeByKey("high.example", true);
    const QRect item = RectOf(high);
    // The expand button only opens the site, reading its forms.
    QTest::mouseClick(bar->Tree().viewport(), Qt::LeftButton, {}, QPoint(item.left() - 10, item.center().y()));
    EXPECT_TRUE(high->Expanded());
    EXPECT_TRUE(browser->navigated.empty());
    EXPECT_EQ(bar->Tree().model()->rowCount(bar->Tree().IndexOf(high)), 2);
    // A click on the form opens its page.
    const TreeNode* form = bar->Form().FindNodeByKey("http://high.example/a|/login", false);
    QTest::mouseClick(bar->Tree().viewport(), Qt::LeftButton, {}, RectOf(form).center());
    EXPECT_EQ(browser->navigated, (std::vector<std::string>{"http://high.example/a/"}));
}

TEST_F(QuickFormsBarWindowTest, TheCurrentSiteIsDrawnInItsMarkColour) {
    bar->Form().MarkCurrentPage("", "low.example", false);
    const TreeNode* low = bar->Form().FindNodeByKey("low.example", true);
    EXPECT_EQ(bar->Tree().StyleFor(*low), (ItemStyle{true, true, false, RGB(0xFF, 0x13, 0x13)}));
    QImage shot = bar->grab().toImage();
    const QRect text = RectOf(low).translated(bar->Tree().viewport()->mapTo(bar.get(), QPoint(0, 0)));
    bool red = false;
    for (int x = text.left(); x < text.right() && !red; ++x)
        for (int y = text.top(); y < text.bottom() && !red; ++y)
            red = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(red) << "the marked site is painted red";
}

TEST_F(QuickFormsBarWindowTest, TheMenuShowsTheItemsOfTheSelectedNode) {
    TreeNode* low = bar->Form().FindNodeByKey("low.example", true);
    QTest::mousePress(bar->Tree().viewport(), Qt::RightButton, {}, RectOf(low).center());
    EXPECT_EQ(bar->Tree().Model().Selected(), low);
    QMenu* menu = bar->PopupMenu();
    QStringList shown;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            shown << action->text();
    EXPECT_EQ(shown, (QStringList{"Goto", "Rename", "Delete", "Print", "Disabled", "Copy to...", "Move to...", "View",
                                  "Tools", "Close"}));
    for (const char* command : {"actGoto", "actRename", "actDelete", "actPrint", "actExpand", "actCollapse",
                                "actResetRating", "actRepairIcon", "actClose"})
        EXPECT_FALSE(bar->findChild<QAction*>(command)->icon().isNull()) << command << " shows its picture";
    EXPECT_TRUE(bar->findChild<QAction*>("actDisabled")->icon().isNull());
    QMenu* copyTo = menu->findChildren<QMenu*>().at(0);
    ASSERT_EQ(copyTo->actions().size(), 1);
    EXPECT_EQ(copyTo->actions()[0]->toolTip(), "Work");
    if (const char* file = std::getenv("OVRA_SCREENSHOT")) {
        // One form recorded on a page titled in Cyrillic, as recording keeps it.
        Sections forms = SampleForms();
        forms[2].entries[0].second = "&#1055;&#1086;&#1080;&#1089;&#1082;"; // Поиск
        WriteQuickForms("Home", SampleSites(), forms, "");
        bar->Form().BuildTree();
        bar->Tree().Model().Select(bar->Form().FindNodeByKey("low.example", true)); // the menu's node
        bar->Form().MarkCurrentPage("", "high.example", false);
        bar->Tree().Model().Expand(bar->Form().FindNodeByKey("high.example", true));
        bar->Tree().Model().Expand(bar->Form().FindNodeByKey("http://high.example/a|/login", false));
        bar->resize(238, 420);
        menu->adjustSize();
        QPixmap picture(bar->width() + menu->width() - 60, std::max(bar->height(), 120 + menu->height()));
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, bar->grab());
        painter.drawPixmap(bar->width() - 60, 120, menu->grab());
        EXPECT_TRUE(picture.save(file));
    }
}

TEST_F(QuickFormsBarWindowTest, TheMenuAndItsBoxesSpeakTheUsersLanguage) {
    const std::string lang = install.Root().Path() + "inst/Lang/";
    std::filesystem::create_directories(lang);
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "resources/lang"))
        std::filesystem::copy_file(entry.path(), lang + entry.path().filename().string());
    RunCoreStartup();
    RegWriteString("Lang", "German", kSectionCommon);
    QuickFormsBarWindow german;
    german.show();
    EXPECT_EQ(german.Caption("actDelete"), "L\xF6schen");
    german.Form().BuildTree();
    german.Tree().Model().Select(german.Form().FindNodeByKey("low.example", true));
    QStringList shown;
    for (QAction* action : german.PopupMenu()->actions())
        if (action->isVisible())
            shown << action->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("L\u00F6schen")));
    EXPECT_TRUE(shown.contains("Kopieren nach..."));
}

// The Qt programs' boxes and hint windows for one test; the test's own window keeps none of them afterwards.
class QtUiInstalled {
public:
    QtUiInstalled() { InstallQtUi(); }
    ~QtUiInstalled() {
        SetInputBoxSink({});
        SetHintWindowFactory({});
        SetMessageBoxSink(nullptr);
        SetDragService(nullptr);
        SetDesktop(nullptr);
    }
    QtUiInstalled(const QtUiInstalled&) = delete;
    QtUiInstalled& operator=(const QtUiInstalled&) = delete;
};

// Titles, field names and values in other scripts as recording keeps them ("&#N;"): the tree and the value hint
// show their characters, and a title typed into the Rename box is stored whole and shown as it was typed.
TEST_F(QuickFormsBarWindowTest, TextOfEveryScriptIsShownAndRenamedWithItsCharacters) {
    const QtUiInstalled qtUi;
    QuickFormsBarWindow window;
    window.Form().SetBrowser(browser);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto shownText = [&](const TreeNode* node) {
        return window.Tree().model()->data(window.Tree().IndexOf(node)).toString();
    };
    for (const ScriptSample& sample : kScriptSamples) {
        SCOPED_TRACE(sample.script);
        const std::string text = sample.stored;
        const QString shown = QString::fromUtf8(sample.shown);
        WriteQuickForms("Home", {{"intl.example", {{"ov_title", text}, {"f1", "http://intl.example/|/reg"}}}},
                        {{"http://intl.example/|/reg",
                          {{"ov_title", text}, {"ov_url", "http://intl.example/"}, {text + ".value", text}}}},
                        "");
        window.Form().BuildTree();
        TreeNode* site = window.Form().FindNodeByKey("intl.example", true);
        window.Tree().Model().Expand(site);
        TreeNode* form = window.Form().FindNodeByKey("http://intl.example/|/reg", false);
        window.Tree().Model().Expand(form);
        ASSERT_EQ(form->Children().size(), 1u);
        const TreeNode* field = form->Children()[0].get();
        EXPECT_EQ(shownText(site), shown);
        EXPECT_EQ(shownText(form), shown);
        EXPECT_EQ(shownText(field), shown);

        const QPoint at = window.Tree().visualRect(window.Tree().IndexOf(field)).center();
        QMouseEvent move(QEvent::MouseMove, at, window.Tree().viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window.Tree().viewport(), &move);
        EXPECT_EQ(test::ShownHintText(), shown) << "the value hint";
        window.Form().HideValueHint();

        window.Tree().Model().Select(site);
        QString initial;
        AnswerNextInputBox(shown + " 2", &initial);
        window.findChild<QAction*>("actRename")->trigger();
        EXPECT_EQ(initial, shown);
        EXPECT_EQ(MemIniFile(SitesFileName("Home")).ReadString("intl.example", "ov_title", ""), text + " 2");
        EXPECT_EQ(shownText(window.Form().FindNodeByKey("intl.example", true)), shown + " 2");
    }
}

// What the print preview shows of the logins report: its markup, and the page as it is laid out.
struct PrintedReport {
    std::string html;
    std::vector<std::string> lines;                         // the text of each block that holds any (UTF-8)
    std::vector<std::pair<std::string, std::string>> links; // text and address of each link
};

// A login form of a report: a text field and a password field with the values given.
Section LoginForm(const std::string& key, const std::string& title, const std::string& url, const std::string& login,
                  const std::string& password) {
    return {key,
            {{"ov_title", title},
             {"ov_url", url},
             {"user.type", "text"},
             {"user.value", login},
             {"pass.type", "password"},
             {"pass.value", password}}};
}

// A site's heading is one block: two no-break spaces, its title, a line break, two no-break spaces, its key.
std::string Heading(const std::string& title, const std::string& site) {
    return "\u00a0\u00a0" + title + "\u2028\u00a0\u00a0" + site;
}

// Runs Print on the bar as the user's menu does, with the Qt preview of the Qt programs; `shown` runs while
// the preview is on screen.
PrintedReport Print(QuickFormsBarWindow& bar, const std::function<void(QPrintPreviewDialog&)>& shown = {}) {
    BrowserHost host;
    host.RegisterAutomationBrowser();
    BrowserWindow& window = host.OpenWindow();
    window.RunNavigation("about:blank");
    bar.Form().SetBrowser(window.Browser());
    bar.Form().BuildTree();
    bar.Tree().Model().Select(bar.Tree().Model().First());

    PrintedReport report;
    const auto previous = SetPrintPreviewHandler([&](const std::string& html, const std::string& title) {
        report.html = html;
        QtPrintPreview preview(html, title);
        for (QTextBlock block = QtPrintPreviewTestApi::Document(preview).begin(); block.isValid();
             block = block.next()) {
            if (!block.text().isEmpty())
                report.lines.push_back(block.text().toStdString());
            for (auto part = block.begin(); !part.atEnd(); ++part)
                if (part.fragment().charFormat().isAnchor())
                    report.links.emplace_back(part.fragment().text().toStdString(),
                                              part.fragment().charFormat().anchorHref().toStdString());
        }
        if (shown)
            shown(QtPrintPreviewTestApi::Dialog(preview));
    });
    bar.findChild<QAction*>("actPrint")->trigger();
    SetPrintPreviewHandler(previous);
    EXPECT_EQ(host.Windows(), std::vector<BrowserWindow*>{&window}) << "the report's window is gone";
    return report;
}

// Print: the report goes to a hidden browser window of its own and is shown in the print preview, laid out as
// its markup says: each form's link on a line of its own under its site's heading. With OVRA_PREVIEW_SCREENSHOT
// set, the preview is saved there as a picture.
TEST_F(QuickFormsBarWindowTest, PrintShowsTheLoginsReportInThePreviewAsItsMarkupLaysItOut) {
    WriteQuickForms(
        "Home",
        {{"shop.example", {{"ov_title", "Shop"}, {"f1", "https://shop.example/login|/auth"}}},
         {"mail.example", {{"ov_title", "Mail"}, {"f1", "https://mail.example|/in"}}},
         {"pochta.example", {{"ov_title", "&#1055;&#1086;&#1095;&#1090;&#1072;"}, {"f1", "https://pochta.example|/"}}}},
        {LoginForm("https://shop.example/login|/auth", "Sign in", "https://shop.example/login", "anna@example.org",
                   "t0ps3cret"),
         LoginForm("https://mail.example|/in", "Webmail", "https://mail.example/", "", "m4il"),
         LoginForm("https://pochta.example|/", "&#1042;&#1093;&#1086;&#1076;", "https://pochta.example/",
                   "&#1048;&#1074;&#1072;&#1085;", "p4r0l")},
        "");
    const PrintedReport report = Print(*bar, [](QPrintPreviewDialog& dialog) {
        dialog.resize(720, 560);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (const char* file = std::getenv("OVRA_PREVIEW_SCREENSHOT")) {
            dialog.findChild<QPrintPreviewWidget*>()->fitToWidth(); // the report's lines legible
            QApplication::processEvents();
            EXPECT_TRUE(dialog.grab().save(file));
        }
        dialog.close();
    });
    EXPECT_NE(report.html.find("<TITLE>Logins for Home</TITLE>"), std::string::npos);
    EXPECT_EQ(report.links, (std::vector<std::pair<std::string, std::string>>{{"Sign in", "https://shop.example/login"},
                                                                              {"Webmail", "https://mail.example/"},
                                                                              {"Вход", "https://pochta.example/"}}));
    EXPECT_EQ(report.lines, (std::vector<std::string>{Heading("Shop", "shop.example"), "Sign in",
                                                      "Login :", "anna@example.org", "Password :", "t0ps3cret",
                                                      Heading("Mail", "mail.example"), "Webmail", "Login :",
                                                      "anna", // an empty login prints the profile's user id
                                                      "Password :", "m4il", Heading("Почта", "pochta.example"), "Вход",
                                                      "Login :", "Иван", "Password :", "p4r0l"}));
}

// Titles and logins in other scripts, kept as "&#N;", are printed as their characters.
TEST_F(QuickFormsBarWindowTest, ThePrintPreviewShowsTheCharactersOfEveryScript) {
    Sections sites{{"intl.example", {{"ov_title", "Intl"}}}};
    Sections forms;
    std::vector<std::pair<std::string, std::string>> links;
    std::vector<std::string> lines{Heading("Intl", "intl.example")};
    for (std::size_t i = 0; i < kScriptSamples.size(); ++i) {
        const std::string key = "https://intl.example|/" + std::to_string(i);
        const std::string url = "https://intl.example/" + std::to_string(i);
        const std::string stored = kScriptSamples[i].stored;
        const std::string shown = kScriptSamples[i].shown;
        sites[0].entries.emplace_back("f" + std::to_string(i + 1), key);
        forms.push_back(LoginForm(key, stored, url, stored, stored + "1"));
        links.emplace_back(shown, url);
        lines.insert(lines.end(), {shown, "Login :", shown, "Password :", shown + "1"});
    }
    WriteQuickForms("Home", sites, forms, "");
    const PrintedReport report = Print(*bar);
    EXPECT_EQ(report.links, links);
    EXPECT_EQ(report.lines, lines);
}

} // namespace
} // namespace ovra::test
