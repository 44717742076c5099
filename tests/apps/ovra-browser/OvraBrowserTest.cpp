#include "core/Settings.h"
#include "platform/text/AnsiText.h"
#include "tests/apps/RegisterAddOn.h"
#include "tests/fixtures/SharedCorpus.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace ovra {
namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        rows.push_back(cells);
    }
    return rows;
}

class OvraBrowserTest : public ::testing::Test {
protected:
    test::ProgramRun Browse(const std::vector<std::string>& args) {
        return test::RunProgram("apps/ovra-browser/ovra-browser", args, m_root.Path() + "stderr.txt");
    }
    test::TempRoot m_root;
};

TEST_F(OvraBrowserTest, DumpPrintsEveryFieldOfThePageAndItsFrames) {
    const std::string frame = m_root.WriteFile("frame.html", "<form><input name=user value=\"a\tb\"></form>");
    const std::string page = m_root.WriteFile(
        "page.html", "<form action=x><input name=first style=\"background-color:#ffff00\"><select name=s>"
                     "<option>one<option selected>zwei\xC3\xBC</select></form><textarea id=note>n</textarea>"
                     "<iframe src=\"frame.html\"></iframe><form><input type=checkbox name=c>"
                     "<input type=radio name=r value=a checked><input type=radio name=r value=b></form>");
    const auto run = Browse({"--headless", page, "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rows(run.out),
              (std::vector<std::vector<std::string>>{{"/", "0", "INPUT", "text", "first", "", "", "#ffff00"},
                                                     {"/", "0", "SELECT", "select-one", "s", "zwei\xC3\xBC", "", ""},
                                                     {"/", "-1", "TEXTAREA", "textarea", "note", "n", "", ""},
                                                     {"/", "1", "INPUT", "checkbox", "c", "on", "unchecked", ""},
                                                     {"/", "1", "INPUT", "radio", "r", "a", "checked", ""},
                                                     {"/", "1", "INPUT", "radio", "r", "b", "unchecked", ""},
                                                     {"/0", "0", "INPUT", "text", "user", "a\\tb", "", ""}}));
}

// A click ticks a box or chooses a radio button, and the dump shows it.
TEST_F(OvraBrowserTest, DumpShowsWhatAClickTicked) {
    const std::string page =
        m_root.WriteFile("page.html", "<input type=checkbox name=c><input type=radio name=r><input type=radio name=s>");
    const auto run = Browse({"--headless", page, "--act", "click:c", "--act", "click:s", "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> ticked;
    for (const auto& row : Rows(run.out))
        ticked.push_back(row.at(6));
    EXPECT_EQ(ticked, (std::vector<std::string>{"checked", "unchecked", "checked"}));
}

TEST_F(OvraBrowserTest, ToolbarCommandsFillAndUnlinkThePageWithTheProfileChosen) {
    const std::string folder = test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n[Address]\r\nCity=Bath\r\n");
    m_root.WriteFile("Profiles/Home & Garden.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Bo\r\n");
    const std::string page =
        m_root.WriteFile("page.html", "<form action=/go>First name <input name=a> Town <input name=c></form>");
    const auto run = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rows(run.out),
              (std::vector<std::vector<std::string>>{{"/", "0", "INPUT", "text", "a", "Ann", "", "#e0fcde"},
                                                     {"/", "0", "INPUT", "text", "c", "Bath", "", "#e0fcde"}}));
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Work");

    // A name with "&" is chosen as the menu shows it; unlinking refills by the labels.
    const auto other = Browse({"--headless", page, "--command", "profile:Home & Garden", "--command", "unlink",
                               "--command", "autofill", "--dump"});
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(Rows(other.out)[0][5], "Bo");
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Home & Garden");
    EXPECT_EQ(RegReadInteger("AutoFill", kSectionCommon), 1);

    // What the toolbar does not offer now fails, and so does an unknown command.
    for (const char* command : {"profile:Nobody", "logout", "jump"}) {
        const auto refused = Browse({"--headless", page, "--command", command});
        EXPECT_EQ(refused.exitCode, 1) << command;
        EXPECT_NE(refused.err.find(command == std::string("jump") ? "unknown toolbar command" : "offers no"),
                  std::string::npos)
            << refused.err;
    }
}

// A page that hides boxes for the card, its security code and the social security number, each in another
// way, gets only the name and e-mail boxes filled that the user sees, in the parser's model and in the real
// engine's.
TEST_F(OvraBrowserTest, FieldsTheUserCannotSeeStayEmpty) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini",
                     "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\nSocialSecurityNo=078-05-1120\r\n"
                     "[Contact]\r\nEmail=ann@lee.example\r\n[CreditCard]\r\n"
                     "CardNumber=4111111111111111\r\nCardSecurityCode=737\r\n");
    for (const char* engine : {"gumbo", "web"}) {
        const auto run = Browse({"--headless", test::SourceDir() + "tests/fixtures/pages/hidden-fields.html",
                                 "--profile", "Work", "--fill", "--dump", "--engine", engine});
        ASSERT_EQ(run.exitCode, 0) << engine << ": " << run.err;
        EXPECT_EQ(Rows(run.out), (std::vector<std::vector<std::string>>{
                                     {"/", "0", "INPUT", "text", "name", "Ann", "", "#e0fcde"},
                                     {"/", "0", "INPUT", "text", "cardnumber", "", "", ""},
                                     {"/", "0", "INPUT", "text", "email", "ann@lee.example", "", "#e0fcde"},
                                     {"/", "0", "INPUT", "text", "cvc", "", "", ""},
                                     {"/", "0", "INPUT", "text", "ssn", "", "", ""},
                                     {"/", "0", "INPUT", "submit", "", "Subscribe", "", ""}}))
            << engine;
    }
}

// A browser that runs scripts shows neither the content of a template nor the markup inside a noscript (here a
// captcha box): in the parser's model as in the real engine's, those fields are not on the page, so they are
// never filled, named or recorded, and the page's own script sees the same fields as the dump.
TEST_F(OvraBrowserTest, FieldsInsideTemplateAndNoscriptAreNotOnThePage) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\nLastName=Lee\r\n");
    const std::string page = test::SourceDir() + "tests/fixtures/pages/scripting-fields.html";
    for (const std::string engine : {"gumbo", "web"}) {
        for (const char* quickForms : {"Profiles/Work.ovd", "Profiles/Work.ovf"}) // each engine records afresh
            fs::remove(m_root.Path() + quickForms);
        auto run = Browse({"--headless", page, "--profile", "Work", "--fill", "--act", "focus:first", "--act",
                           "type:ie", "--act", "submit", "--dump", "--dump-forms", "--engine", engine});
        ASSERT_EQ(run.exitCode, 0) << engine << ": " << run.err;
        // The page's script runs in the real engine only.
        const std::string echo = engine == "web" ? "first=Annie,last=Lee,=Join" : "";
        EXPECT_EQ(Rows(run.out.substr(0, run.out.find('['))),
                  (std::vector<std::vector<std::string>>{{"/", "-1", "INPUT", "text", "echo", echo, "", ""},
                                                         {"/", "0", "INPUT", "text", "first", "Annie", "", "#dee0fc"},
                                                         {"/", "0", "INPUT", "text", "last", "Lee", "", "#e0fcde"},
                                                         {"/", "0", "INPUT", "submit", "", "Join", "", ""}}))
            << engine;
        EXPECT_NE(run.out.find("first.value=Annie\n"), std::string::npos) << engine << ": " << run.out;
        for (const std::string hidden : {"t1", "ns1", "captcha", "headfield"})
            EXPECT_EQ(run.out.find(hidden + "."), std::string::npos) << hidden << ": " << run.out;
        for (const std::string hidden : {"t1", "captcha"}) {
            run = Browse({"--headless", page, "--act", "focus:" + hidden, "--engine", engine});
            EXPECT_EQ(run.exitCode, 1) << hidden;
            EXPECT_NE(run.err.find("no element named '" + hidden + "'"), std::string::npos) << run.err;
        }
    }
}

// Frames that a page loses to its byte budget are named on standard error; the page is still shown.
TEST_F(OvraBrowserTest, FramesLeftOutAreReported) {
    const std::string frame = "<input name=f>" + std::string(6u * 1024 * 1024, ' ');
    for (const char* name : {"a.html", "b.html", "c.html"})
        m_root.WriteFile(name, frame);
    const std::string page = m_root.WriteFile(
        "page.html", "<input name=top><iframe src=a.html></iframe><iframe src=b.html></iframe><iframe src=c.html>");
    const auto run = Browse({"--headless", page, "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rows(run.out).size(), 3u) << run.out; // the top field and the fields of the two frames that fit
    EXPECT_NE(run.err.find("ovra-browser: frame left out: file://" + m_root.Path() + "c.html: its "), std::string::npos)
        << run.err;
}

// A phone value over three label-less boxes: code, number, and the third box left alone.
TEST_F(OvraBrowserTest, PhoneSplitsOverTwoBoxesOnly) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nHomePhone=44\x07"
                                          "555123\r\n");
    const std::string page = m_root.WriteFile(
        "page.html", "<form action=/go>Phone <input name=a> <input name=b> <input name=c value=x></form>");
    const auto run = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 3u) << run.out;
    EXPECT_EQ(rows[0][5], "44");
    EXPECT_EQ(rows[1][5], "555123");
    EXPECT_EQ(rows[2][5], "x");
}

// Field names outside Windows-1252 keep their identity: each gets its own stored value, and the dump shows
// the names and values as the page has them.
TEST_F(OvraBrowserTest, NonLatinFieldNamesStayApart) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n");
    const std::string page =
        m_root.WriteFile("page.html", "<meta charset=utf-8><form action=/go>"
                                      "\xd0\x98\xd0\xbc\xd1\x8f <input name=\"\xd0\xb8\xd0\xbc\xd1\x8f\"> "
                                      "\xd0\xa4\xd0\x98\xd0\x9e <input name=\"\xd1\x84\xd0\xb8\xd0\xbe\"></form>");
    const std::string section = "file://" + m_root.Path() + "page.html|/go";
    m_root.WriteFile("Profiles/Work.ovf", "[" + section +
                                              "]\r\n&#1080;&#1084;&#1103;.value=\xc9va\r\n"
                                              "&#1092;&#1080;&#1086;.value=&#1041;&#1086;&#1088;\r\n");
    const auto run = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rows(run.out),
              (std::vector<std::vector<std::string>>{
                  {"/", "0", "INPUT", "text", "\xd0\xb8\xd0\xbc\xd1\x8f", "\xc3\x89va", "", "#dee0fc"},
                  {"/", "0", "INPUT", "text", "\xd1\x84\xd0\xb8\xd0\xbe", "\xd0\x91\xd0\xbe\xd1\x80", "", "#dee0fc"}}));
}

// A profile value holding characters that Windows-1252 lacks (Profiles stores them as "&#N;") reaches the page
// as those characters.
TEST_F(OvraBrowserTest, AProfileValueOutsideTheCodePageFillsAsItsCharacters) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=&#1070;&#1083;&#1080;&#1103;\r\n");
    const std::string page = m_root.WriteFile("page.html", "<form action=/go>First name <input name=a></form>");
    const auto run = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Rows(run.out).size(), 1u) << run.out;
    EXPECT_EQ(Rows(run.out)[0][5], "\xd0\xae\xd0\xbb\xd0\xb8\xd1\x8f");
}

TEST_F(OvraBrowserTest, CommandsNeedTheRegisteredToolbarAndBadCallsFail) {
    const std::string page = m_root.WriteFile("page.html", "<input name=a>");
    auto run = Browse({"--headless", page, "--profile", "Work", "--fill"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("toolbar is not in this window"), std::string::npos) << run.err;

    run = Browse({"--headless", m_root.Path() + "missing.html", "--dump"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("missing.html"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    struct Refused {
        std::vector<std::string> args;
        std::string said; // empty for a plain usage error
    };
    for (const Refused& c : std::vector<Refused>{
             {{"--headless"}, ""},
             {{"--headless", page, "--profile"}, ""},
             {{"--headless", page, "--command"}, ""},
             {{"--bogus", page}, ""},
             {{"--headless", page, page}, ""},
             {{"--headless", page, "--profile", "A", "--profile", "B"}, "--profile may be given once"},
             {{"--headless", page, "--engine", "web", "--engine", "web"}, "--engine may be given once"},
             {{"--headless", page, "--engine", "web", "--picture", "a.png", "--picture", "b.png"},
              "--picture may be given once"}}) {
        const auto refused = Browse(c.args);
        EXPECT_EQ(refused.exitCode, 2) << c.args.back();
        if (!c.said.empty()) {
            EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
        }
    }
    // A message quotes bad bytes of the command line escaped, never raw.
    run = Browse({"--headless", page, "--bogus\xFF"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("ovra-browser: unknown option --bogus\\xff\n"), std::string::npos) << run.err;
}

// Input the run cannot take fails with a clear message and status 1. Text for the page or the profile that is not
// UTF-8 would reach them altered ("A??"): it is refused before the page opens, in either engine, and the
// message shows its bad bytes escaped; so does a message that quotes an address with such bytes.
TEST_F(OvraBrowserTest, BadInputIsRefusedWithAMessage) {
    const std::string page = m_root.WriteFile("page.html", "<form action=/a><input name=a></form>");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--headless", page, "--act", "focus:a", "--act", "type:A\xFF\xFE", "--dump"},
         "--act type:A\\xff\\xfe: the text is not UTF-8"},
        {{"--headless", page, "--engine", "web", "--act", "paste:\xE9t\xC3\xA9", "--dump"},
         "--act paste:\\xe9t\xC3\xA9: the text is not UTF-8"},
        {{"--headless", page, "--profile", "W\xF6rk"}, "--profile W\\xf6rk: the text is not UTF-8"},
        {{"--headless", page, "--context-menu", "OvraScribe: Clear Link", "--target", "a\xE9"},
         "--target a\\xe9: the text is not UTF-8"},
        {{"--headless", page, "--drag-link", "FirstName=\xE9"}, "--drag-link FirstName=\\xe9: the text is not UTF-8"},
        {{"--headless", m_root.Path() + "gone\xFF.html"},
         "cannot open file://" + m_root.Path() + "gone\\xff.html: No such file or directory"},
        {{"--headless", m_root.Path(), "--dump"}, m_root.Path() + " is a folder, not a page"},
        {{"--headless", page, "--profile", ""}, "--profile needs a profile name"},
        {{"--headless", page, "--dump-forms"},
         "--dump-forms: the add-on library is not registered in the machine root " + m_root.Path()},
    };
    for (const auto& [args, message] : cases) {
        const auto run = Browse(args);
        EXPECT_EQ(run.exitCode, 1) << message;
        EXPECT_EQ(run.out, "") << message;
        EXPECT_NE(run.err.find("ovra-browser: " + message + "\n"), std::string::npos) << run.err;
        EXPECT_TRUE(IsUtf8(run.err)) << run.err;
    }
}

// --profile NAME alone is the toolbar's profile:NAME: it makes the profile current, or fails when the toolbar
// does not offer it.
TEST_F(OvraBrowserTest, AProfileAloneIsChosenOnTheToolbar) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n");
    m_root.WriteFile("Profiles/Home.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Bo\r\n");
    const std::string page = m_root.WriteFile("page.html", "<input name=a>");
    for (const char* profile : {"Work", "Home"}) {
        const auto run = Browse({"--headless", page, "--profile", profile});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), profile);
    }
    const auto refused = Browse({"--headless", page, "--profile", "Nobody"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the toolbar offers no profile:Nobody"), std::string::npos) << refused.err;
}

TEST_F(OvraBrowserTest, TheRealEngineFillsAndDumpsAPageAsTheParsersModelDoes) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n[Address]\r\nCity=Bath\r\n");
    m_root.WriteFile("frame.html", "<form action=/f>Town <input name=t></form>");
    const std::string page = m_root.WriteFile(
        "page.html", "<form action=/go>First name <input name=a> <select name=s><option>x<option selected>y</select>"
                     "</form><iframe src=\"frame.html\"></iframe>");
    const auto parsed = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump"});
    const auto live = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump", "--engine", "web"});
    ASSERT_EQ(live.exitCode, 0) << live.err;
    EXPECT_EQ(live.out, parsed.out);
    EXPECT_EQ(Rows(live.out).at(0).at(5), "Ann");
    EXPECT_EQ(Browse({"--headless", page, "--engine", "chrome"}).exitCode, 2);
    EXPECT_EQ(Browse({"--headless", page, "--picture", m_root.Path() + "p.png"}).exitCode, 2); // needs the engine
}

// A page saved in the character set its <meta> declares, and the frame in it, read as the real engine reads
// them: the names, values and labels of the same form fill and dump alike on both page paths.
TEST_F(OvraBrowserTest, AFormInAnyDeclaredCharsetFillsAndDumpsAsTheRealEngineReadsIt) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n");
    struct Case {
        std::string charset;
        std::string saved; // the text in the page's bytes
        std::string text;  // the same text in UTF-8
    };
    const std::string mixed = "\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C Has\xC5\x82o "
                              "\xE3\x83\x91\xE3\x82\xB9\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89 "
                              "\xCE\x9A\xCF\x89\xCE\xB4\xCE\xB9\xCE\xBA\xCF\x8C\xCF\x82 \xF0\x9F\x94\x91";
    for (const Case& c : std::vector<Case>{
             {"windows-1251", "\xCF\xE0\xF0\xEE\xEB\xFC", "\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"},
             {"ISO-8859-2", "Has\xB3o \xBF\xF3\xB3\xE6", "Has\xC5\x82o \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
             {"Shift_JIS", "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68",
              "\xE3\x83\x91\xE3\x82\xB9\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89"},
             {"UTF-8", mixed, mixed}}) {
        const std::string form = "<html><head><meta charset=\"" + c.charset + "\"><title>" + c.saved +
                                 "</title></head><body><form action=/go>" + c.saved + " <input name=\"" + c.saved +
                                 "\"> First name <input name=a> <input name=b value=\"" + c.saved + "\"></form>";
        const std::string frame = m_root.WriteFile("frame-" + c.charset + ".html", form);
        const std::string page =
            m_root.WriteFile("page-" + c.charset + ".html", form + "<iframe src=\"frame-" + c.charset + ".html\">");
        // Each document's stored form fills the field that the text names with the text.
        const std::string stored = PageToAnsi(c.text);
        std::string forms;
        for (const std::string& file : {page, frame})
            forms += "[file://" + file + "|/go]\r\n" + stored + ".value=" + stored + "\r\n";
        m_root.WriteFile("Profiles/Work.ovf", forms);

        const auto parsed = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump"});
        ASSERT_EQ(parsed.exitCode, 0) << c.charset << ": " << parsed.err;
        std::vector<std::vector<std::string>> expected;
        for (const char* document : {"/", "/0"}) {
            expected.push_back({document, "0", "INPUT", "text", c.text, c.text, "", "#dee0fc"});
            expected.push_back({document, "0", "INPUT", "text", "a", "Ann", "", "#e0fcde"});
            expected.push_back({document, "0", "INPUT", "text", "b", c.text, "", ""});
        }
        EXPECT_EQ(Rows(parsed.out), expected) << c.charset;
        const auto live = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump", "--engine", "web"});
        ASSERT_EQ(live.exitCode, 0) << c.charset << ": " << live.err;
        EXPECT_EQ(live.out, parsed.out) << c.charset;
    }
}

// The browser engine's libraries (Qt WebEngine and the Quick and QML it needs) are many and slow to map: a run
// on the HTML parser, the add-on loaded and filling, leaves them unloaded. The loader's own trace tells.
TEST_F(OvraBrowserTest, ARunOnTheParserNeverMapsTheBrowserEngine) {
    test::RegisterAddOn(m_root);
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n");
    const std::string page = m_root.WriteFile("page.html", "<form>First name <input name=a></form>");
    ::setenv("LD_DEBUG", "files", 1);
    const auto run = Browse({"--headless", page, "--profile", "Work", "--fill", "--dump"});
    ::unsetenv("LD_DEBUG");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rows(run.out).at(0).at(5), "Ann");
    ASSERT_NE(run.err.find("libOvraWebAid.so"), std::string::npos) << "the trace names every library mapped";
    for (const char* library : {"libQt6WebEngineCore", "libQt6Quick", "libQt6Qml", "libovra-webengine"})
        EXPECT_EQ(run.err.find(library), std::string::npos) << library;
}

// Every control the corpus expects for a page appears in the dump, as often as expected.
TEST_F(OvraBrowserTest, DumpOfTheCorpusPagesHoldsEveryExpectedField) {
    const fs::path corpus = test::SharedCorpus("dev");
    if (const std::string missing = test::MissingCorpus(corpus); !missing.empty())
        GTEST_SKIP() << missing;
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(corpus / "pages")) {
        const std::string name = entry.path().stem().string();
        std::ifstream expectedFile(corpus / "expected" / (name + ".tsv"));
        std::map<std::string, int> expected;
        for (std::string line; std::getline(expectedFile, line);)
            ++expected[line.substr(0, line.find('\t'))];
        const auto run = Browse({"--headless", entry.path().string(), "--dump"});
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
        std::map<std::string, int> dumped;
        for (const auto& row : Rows(run.out)) {
            ASSERT_EQ(row.size(), 8u) << name;
            ++dumped[row[4]];
        }
        for (const auto& [field, count] : expected)
            EXPECT_GE(dumped[field], count) << name << ": " << field;
        ++pages;
    }
    EXPECT_EQ(pages, 40);
}

TEST_F(OvraBrowserTest, ALocalFileIsOpenedByTheNameGiven) {
    for (const std::string name : {"a b.html", "100%41.html", "100%.html", "x#y?.html"}) {
        const auto run = Browse({"--headless", m_root.WriteFile(name, "<input name=n value=v>"), "--dump"});
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(Rows(run.out),
                  (std::vector<std::vector<std::string>>{{"/", "-1", "INPUT", "text", "n", "v", "", ""}}))
            << name;
    }
}

} // namespace
} // namespace ovra
