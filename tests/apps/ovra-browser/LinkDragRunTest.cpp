// The scripted drag of ovra-browser: a profile value dragged from the Linking bar onto a field of the example
// sign-up page, shown by the dump, on the page model and under the real engine.
#include "core/Settings.h"
#include "tests/apps/RegisterAddOn.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>

namespace ovra {
namespace {

class LinkDragRunTest : public ::testing::Test {
protected:
    LinkDragRunTest() {
        std::filesystem::create_directories(m_root.Path() + "inst");
        std::filesystem::copy(test::SourceDir() + "resources/lang", m_root.Path() + "inst/Lang");
        RegWriteString("DllPath", m_root.Path() + "inst/", kSectionCommon);
        RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        m_root.WriteFile("Profiles/Home.ini", "[OvraScribe]\r\nEncrypted=0\r\n[Personal]\r\nFirstName=Ren\xE9 \x80\r\n"
                                              "[Contact]\r\nEmail=rene@example.org\r\n");
    }

    test::ProgramRun Browse(const std::vector<std::string>& args,
                            const std::string& page = test::SourceDir() + "resources/examples/signup.html") {
        std::vector<std::string> all{"--headless", page};
        all.insert(all.end(), args.begin(), args.end());
        return test::RunProgram("apps/ovra-browser/ovra-browser", all, m_root.Path() + "stderr.txt");
    }

    test::TempRoot m_root;
};

TEST_F(LinkDragRunTest, ValueDraggedFromTheBarLandsInTheField) {
    const auto run = Browse({"--drag-link", "FirstName=given", "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\tINPUT\ttext\tgiven\tRen\xC3\xA9 \xE2\x82\xAC\t"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\tINPUT\ttext\tmail\t\t"), std::string::npos) << "no other field changes";
}

// Every key of the demo profile, wherever it stands in the bar's tree (most lie below the bar's height), drags
// the value stored under it onto the field (a phone's code and number with a blank between them); a key without
// a value drags an empty text.
TEST_F(LinkDragRunTest, EveryKeyOfTheDemoProfileDragsItsOwnValue) {
    const auto made = test::RunProgram("tools/demo-profile/ovra-demo-profile", {}, m_root.Path() + "demo.txt");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::vector<std::pair<std::string, std::string>> keys; // key, the value the field shows
    std::ifstream profile(m_root.Path() + "Profiles/Demo.ini");
    std::string section;
    for (std::string line; std::getline(profile, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        const auto equals = line.find('=');
        if (line.starts_with("["))
            section = line;
        else if (section != "[OvraScribe]" && equals != std::string::npos)
            keys.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    for (auto& [key, value] : keys)
        std::replace(value.begin(), value.end(), '\x07', ' ');
    ASSERT_GT(keys.size(), 70u);
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const auto& key) { return !key.second.empty(); }), 29);
    // A few runs at a time: each is a program of its own.
    constexpr size_t kAtOnce = 6;
    for (size_t first = 0; first < keys.size(); first += kAtOnce) {
        std::vector<std::pair<std::pair<std::string, std::string>, std::future<test::ProgramRun>>> runs;
        for (size_t i = first; i < std::min(keys.size(), first + kAtOnce); ++i)
            runs.emplace_back(keys[i], std::async(std::launch::async, [this, key = keys[i].first] {
                                  return test::RunProgram("apps/ovra-browser/ovra-browser",
                                                          {"--headless",
                                                           test::SourceDir() + "resources/examples/signup.html",
                                                           "--drag-link", key + "=given", "--dump"},
                                                          m_root.Path() + "stderr-" + key + ".txt");
                              }));
        for (auto& [keyValue, pending] : runs) {
            const auto& [key, expected] = keyValue;
            const auto run = pending.get();
            EXPECT_EQ(run.exitCode, 0) << key << ": " << run.err;
            EXPECT_NE(run.out.find("\tgiven\t" + expected + "\t\t"), std::string::npos)
                << key << " should drag '" << expected << "':\n"
                << run.out;
        }
    }
}

// The value goes to the page as the user's drag would: under the real engine into the view that shows the page,
// so that the page's own script reads it from the field, as the dump shows it and the record links the field, on
// a field that held text as on the page model. A field whose page refuses the drop does not take the value, and
// the run says so.
TEST_F(LinkDragRunTest, TheDropReachesTheLivePageTheDumpAndTheRecord) {
    // The add-on registered, so that its page events record the drop.
    const std::string installation = test::RegisterAddOn(m_root);
    std::filesystem::copy(test::SourceDir() + "resources/lang", installation + "Lang");
    RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    const std::string markup =
        "<form action=/in>First name <input name=given value=old> Last name <input name=family></form>"
        "<input name=echo><script>var f = document.forms[0];"
        "f.given.addEventListener('input', function () {"
        "  document.querySelector('[name=echo]').setAttribute('value', 'read:' + f.given.value); });"
        "f.family.addEventListener('drop', function (e) { e.preventDefault(); });</script>";
    const std::string rene = "Ren\xC3\xA9 \xE2\x82\xAC";
    for (const std::string engine : {"gumbo", "web"}) {
        SCOPED_TRACE(engine);
        const std::string page = m_root.WriteFile(engine + ".html", markup); // a record of its own
        const auto run = Browse({"--engine", engine, "--drag-link", "FirstName=given", "--dump", "--dump-forms"}, page);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("\tgiven\t" + rene + "\t\t#dee0fc"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("given.name=FirstName\n"), std::string::npos) << run.out;
        if (engine == "web") {
            EXPECT_NE(run.out.find("\techo\tread:" + rene + "\t"), std::string::npos) << run.out;
        }
    }

    const auto refused = Browse({"--engine", "web", "--drag-link", "FirstName=family"}, m_root.Path() + "web.html");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the field 'family' did not take the value of FirstName"), std::string::npos)
        << refused.err;
}

TEST_F(LinkDragRunTest, MissingFieldKeyOrProfileFails) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{"--drag-link", "FirstName=nowhere"}, 1, "no field 'nowhere'"},
        {{"--drag-link", "Nickname=given"}, 1, "no key 'Nickname'"},
        {{"--drag-link", "FirstName=news"}, 1, "did not take"},
        {{"--drag-link", "FirstName"}, 2, "KEY=FIELD"},
        // A second drag would silently replace the first.
        {{"--drag-link", "FirstName=given", "--drag-link", "Email=mail"}, 2, "--drag-link may be given once"},
        // --profile chooses the profile on the toolbar, which this root has not registered.
        {{"--profile", "Home", "--drag-link", "FirstName=given"}, 1, "toolbar is not in this window"},
    };
    for (const Case& c : cases) {
        const auto run = Browse(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    RegWriteString("CurrentProfile", "Gone", kSectionCommon);
    const auto gone = Browse({"--drag-link", "FirstName=given"});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_NE(gone.err.find("'Gone' could not be loaded"), std::string::npos) << gone.err;
}

} // namespace
} // namespace ovra
