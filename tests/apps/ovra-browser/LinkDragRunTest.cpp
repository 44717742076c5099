// The scripted drag of ovra-browser: a profile value dragged from the Linking bar onto a field of the example
// sign-up page, shown by the dump.
#include "core/Settings.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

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

    test::ProgramRun Browse(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--headless", test::SourceDir() + "resources/examples/signup.html"};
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
        {{"--profile", "Gone", "--drag-link", "FirstName=given"}, 1, "'Gone' could not be loaded"},
        {{"--drag-link", "FirstName"}, 2, "KEY=FIELD"},
    };
    for (const Case& c : cases) {
        const auto run = Browse(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace ovra
