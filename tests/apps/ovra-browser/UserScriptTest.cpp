// The scripted run acts on the page as the user would: what is typed is recorded by the add-on's page events,
// the page opened again is filled from it as it loads, the context menu's entry clears a field's link, and the
// quick-form dump never prints a stored password.

#include "core/ProfileStamp.h"
#include "core/Settings.h"
#include "platform/fs/Files.h"
#include "tests/apps/RegisterAddOn.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ovra {
namespace {

class UserScriptTest : public ::testing::Test {
protected:
    UserScriptTest() {
        test::RegisterAddOn(m_root);
        RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
        m_root.WriteFile("Profiles/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n");
        RegWriteString("CurrentProfile", "Work", kSectionCommon);
        m_page = m_root.WriteFile("page.html", "<form action=/in>Login <input name=user> Password "
                                               "<input type=password name=pw></form>");
    }
    test::ProgramRun Browse(std::vector<std::string> args, const std::string& page = {}) {
        args.insert(args.begin(), {"--headless", page.empty() ? m_page : page});
        return test::RunProgram("apps/ovra-browser/ovra-browser", args, m_root.Path() + "stderr.txt");
    }
    test::TempRoot m_root;
    std::string m_page;
};

TEST_F(UserScriptTest, TypedEntriesAreRecordedRefilledAndUnlinkedWithPasswordsNeverPrinted) {
    auto run = Browse({"--command", "autofill", "--act", "focus:user", "--act", "type:ann", "--act", "focus:pw",
                       "--act", "type:Secret-1", "--act", "submit", "--dump-forms"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("user.value=ann\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("pw.type=password\npw.value=********\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ov_count=1"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Secret-1"), std::string::npos);

    run = Browse({"--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\tuser\tann\t\t#dee0fc"), std::string::npos) << run.out;

    run = Browse({"--context-menu", "OvraScribe: Clear Link", "--target", "user", "--dump", "--dump-forms"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\tuser\t\t\t\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("user.Del=true"), std::string::npos) << run.out;
}

// The command line is UTF-8: typed, pasted and dropped text reaches the page with its characters, those outside
// Windows-1252 included, is recorded so and fills the page again so.
TEST_F(UserScriptTest, TextFromTheCommandLineKeepsItsCharacters) {
    const std::string zoe = "Zo\xC3\xAB", cyrillic = "\xD0\x96", euro = "\xE2\x82\xAC";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--act", "focus:user", "--act", "type:" + zoe}, zoe},
        {{"--act", "focus:user", "--act", "type:" + zoe, "--act", "paste:" + cyrillic}, zoe + cyrillic},
        {{"--act", "drop:user=" + euro + " 5"}, euro + " 5"},
    };
    for (const auto& [steps, value] : cases) {
        std::vector<std::string> args = steps;
        args.push_back("--dump");
        const auto run = Browse(args);
        ASSERT_EQ(run.exitCode, 0) << value << ": " << run.err;
        EXPECT_NE(run.out.find("\tuser\t" + value + "\t"), std::string::npos) << value << ": " << run.out;
    }

    auto run = Browse({"--command", "autofill", "--act", "focus:user", "--act", "type:" + zoe + cyrillic, "--act",
                       "submit", "--dump-forms"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("user.value=" + zoe + cyrillic + "\n"), std::string::npos) << run.out;
    run = Browse({"--dump"});
    EXPECT_NE(run.out.find("\tuser\t" + zoe + cyrillic + "\t\t#dee0fc"), std::string::npos) << run.out;
}

// A record the window cannot write (here: an operation of Profiles on the profile that could not be finished,
// so its view never comes current) is not passed over: the window says why and the run fails, on the HTML
// parser's model and under the real engine.
TEST_F(UserScriptTest, ARecordThatCannotBeWrittenFailsTheRunSayingWhy) {
    MarkProfileBusy("Work");
    for (const char* engine : {"gumbo", "web"}) {
        SCOPED_TRACE(engine);
        const auto run = Browse({"--engine", engine, "--act", "focus:user", "--act", "type:ann", "--act", "blur"});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("not recorded: an operation of Profiles on the profile 'Work' could not be finished"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("ovra-browser: 1 record was not written"), std::string::npos) << run.err;
        EXPECT_FALSE(FileExists(m_root.Path() + "Profiles/Work.ovf"));
    }
}

TEST_F(UserScriptTest, BadStepsFailNamingTheStep) {
    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--act", "focus:nobody"}, "no element named 'nobody'"},
             {{"--act", "type:x"}, "no field has the focus"},
             {{"--act", "jump"}, "unknown action jump"},
             {{"--context-menu", "No Such Entry", "--target", "user"}, "no entry 'No Such Entry'"}}) {
        const auto run = Browse(args);
        EXPECT_EQ(run.exitCode, 1) << args[1];
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    EXPECT_EQ(Browse({"--context-menu", "OvraScribe: Clear Link"}).exitCode, 2);
    EXPECT_EQ(Browse({"--target", "user"}).exitCode, 2);
}

// NAME is a field's name or id, and a field answers before a box that carries its word (a sign-in page's
// <div id="login"> around the field named "login"), in the parser's model and in the real engine's: what is
// typed reaches the page's own script, the dump and the record, and so does a value dragged from the Linking
// bar onto the field.
TEST_F(UserScriptTest, AFieldIsNamedByItsNameOrItsId) {
    const std::string page = m_root.WriteFile("signin.html", R"(<input name=echo size=40>
        <div id=login><form action=/session>Login <input name=login id=login_field>
        Code <input id=fid name=fname></form></div><script>
        var f = document.forms[0];
        f.addEventListener('input', function () { // the markup changes: the dump hears of it
            document.querySelector('[name=echo]').setAttribute('value', f.login.value + '|' + f.fname.value);
        });</script>)");
    // The Linking bar shows the profile's keys with the captions of the installed language files.
    std::filesystem::copy(test::SourceDir() + "resources/lang", m_root.Path() + "OvraScribe/Lang");
    for (const std::string engine : {"gumbo", "web"}) {
        for (const char* quickForms : {"Profiles/Work.ovd", "Profiles/Work.ovf"}) // each engine records afresh
            std::filesystem::remove(m_root.Path() + quickForms);
        const auto run = Browse({"--engine", engine, "--act", "focus:login", "--act", "type:ann", "--act", "focus:fid",
                                 "--act", "type:7", "--act", "blur", "--dump", "--dump-forms"},
                                page);
        ASSERT_EQ(run.exitCode, 0) << engine << ": " << run.err;
        const std::string echo = engine == "web" ? "ann|7" : ""; // scripts run in the real engine only
        for (const std::string& row :
             {"\techo\t" + echo + "\t", std::string("\tlogin\tann\t"), std::string("\tfname\t7\t")})
            EXPECT_NE(run.out.find(row), std::string::npos) << engine << ": " << row << "\n" << run.out;
        for (const char* record : {"login.value=ann\n", "fname.value=7\n"})
            EXPECT_NE(run.out.find(record), std::string::npos) << engine << ": " << record << "\n" << run.out;

        const auto drag =
            Browse({"--engine", engine, "--drag-link", "FirstName=login", "--dump", "--dump-forms"}, page);
        ASSERT_EQ(drag.exitCode, 0) << engine << ": " << drag.err;
        EXPECT_NE(drag.out.find("\tlogin\tAnn\t"), std::string::npos) << engine << ": " << drag.out;
        EXPECT_NE(drag.out.find("login.name=FirstName\n"), std::string::npos) << engine << ": " << drag.out;
    }
}

// Under the real engine the scripted user's input goes into the page the engine shows: the page's own script
// sees what was typed, pasted, dropped, clicked and chosen, and so do the dump and the add-on.
TEST_F(UserScriptTest, InputReachesTheLivePageItsOwnScriptAndTheDump) {
    const std::string page = m_root.WriteFile("live.html", R"(<form>Login <input name=user> Note <input name=note>
        <input type=checkbox name=keep> <select name=size><option>S<option>M<option>L</select>
        Town <input name=town> <input name=echo size=40></form><script>
        function echo() {
            var f = document.forms[0];
            var seen = [f.user.value, f.note.value, f.keep.checked, f.size.selectedIndex, f.town.value];
            f.echo.setAttribute('value', seen.join('|')); // the markup changes: the dump hears of it
        }
        document.forms[0].addEventListener('input', echo);
        document.forms[0].addEventListener('change', echo);</script>)");
    const auto run =
        Browse({"--engine", "web", "--act", "focus:user", "--act", "type:Bob", "--act", "focus:note", "--act",
                "paste:Hi", "--act", "click:keep", "--act", "choose:size=2", "--act", "drop:town=Bath", "--dump"},
               page);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* field : {"\tuser\tBob\t", "\tnote\tHi\t", "\techo\tBob|Hi|true|2|Bath\t"})
        EXPECT_NE(run.out.find(field), std::string::npos) << field << "\n" << run.out;
}

// A page's own script moves the focus, sets a value and submits: the engine marks those events as trusted, yet
// the user did none of it, and nothing is recorded. The user's own typing and click are.
TEST_F(UserScriptTest, APageScriptCannotMakeTheAddOnRecordUnderTheRealEngine) {
    const std::string page = m_root.WriteFile("hostile.html", R"(<form action=sent.html>Login <input name=user>
        Password <input type=password name=pw> <input name=trigger> <input type=submit name=go></form><script>
        var f = document.forms[0];
        f.addEventListener('submit', function (e) { e.preventDefault(); });
        f.trigger.addEventListener('focus', function () {
            f.user.focus(); f.user.value = 'planted'; f.user.blur();
            f.pw.focus(); document.execCommand('insertText', false, 'planted-too'); f.pw.blur();
            f.requestSubmit();
        });</script>)");
    auto run = Browse({"--engine", "web", "--act", "focus:trigger", "--dump", "--dump-forms"}, page);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("user.value"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("pw.value"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("ov_count"), std::string::npos) << run.out;

    run = Browse({"--engine", "web", "--act", "focus:user", "--act", "type:Bob", "--act", "click:go", "--dump-forms"},
                 page);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("user.value=Bob\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ov_count=1"), std::string::npos) << run.out;
}

// What the user does on a page reaches the live page, the page model and the add-on's record alike, on both page
// paths: the field's value in the dump, what the page's own script read of it (written into the field "echo"
// outside the form, under the real engine), and the record. A drop onto a field that held text leaves the dropped
// text; a field focused as the page loads, and a field the page's script moves, are recorded as any other; a
// context-menu entry right-clicks the field as the user does, and the page's own handler hears it.
TEST_F(UserScriptTest, WhatTheUserDoesReachesThePageTheDumpAndTheRecordAlike) {
    struct Case {
        const char* name;
        std::string form;   // inside <form action=/in> with a submit button that submits nothing
        std::string script; // the page's own, with `f` the form and `echo(text)` writing into the field "echo"
        std::vector<std::string> steps;
        std::vector<std::string> dumped;   // in the dump
        std::vector<std::string> recorded; // in --dump-forms
        std::string echoed;                // what the page's script read (real engine)
    };
    const Case cases[] = {
        {"drop onto a filled field",
         "Mail <input name=mail value=old@example.org>",
         "f.mail.addEventListener('input', function () { echo(f.mail.value); });",
         {"--act", "drop:mail=new@example.org"},
         {"\tmail\tnew@example.org\t\t#dee0fc"},
         {"mail.value=new@example.org\n"},
         "new@example.org"},
        {"a field focused as the page loads",
         "Login <input name=user autofocus> Password <input type=password name=pw>",
         "f.addEventListener('input', function () { echo(f.user.value + '|' + f.pw.value.length); });",
         {"--act", "type:alice", "--act", "focus:pw", "--act", "type:pw1", "--act", "submit"},
         {"\tuser\talice\t\t#dee0fc", "\tpw\tpw1\t"},
         {"user.value=alice\n", "pw.value=********\n", "ov_count=1\n"},
         "alice|3"},
        {"a field the page moves on the focus of another",
         "<div id=box>Login <input name=user></div> Password <input type=password name=pw>",
         "f.pw.addEventListener('focus', function () { f.appendChild(document.getElementById('box')); });"
         "f.addEventListener('input', function () { echo(f.user.value); });",
         {"--act", "focus:pw", "--act", "focus:user", "--act", "type:alice", "--act", "focus:pw"},
         {"\tuser\talice\t\t#dee0fc"},
         {"user.value=alice\n"},
         "alice"},
        {"a context-menu entry",
         "Login <input name=user>",
         "document.addEventListener('contextmenu', function (e) { echo('menu:' + e.target.name); });",
         {"--act", "focus:user", "--act", "type:Bob", "--act", "blur", "--context-menu", "OvraScribe: Clear Link",
          "--target", "user"},
         {"\tuser\t\t\t\n"},
         {"user.Del=true\n"},
         "menu:user"},
    };
    for (const Case& c : cases) {
        for (const std::string engine : {"gumbo", "web"}) {
            SCOPED_TRACE(std::string(c.name) + " (" + engine + ")");
            // A page of its own for each run: the record of one run is not the next one's.
            const std::string page = m_root.WriteFile(
                engine + "-" + std::to_string(&c - cases) + ".html",
                "<form action=/in>" + c.form + " <input type=submit name=go></form><input name=echo>" +
                    "<script>var f = document.forms[0];"
                    "function echo(text) { document.querySelector('[name=echo]').setAttribute('value', text); }"
                    "f.addEventListener('submit', function (e) { e.preventDefault(); });" +
                    c.script + "</script>");
            std::vector<std::string> args{"--engine", engine};
            args.insert(args.end(), c.steps.begin(), c.steps.end());
            args.insert(args.end(), {"--dump", "--dump-forms"});
            const auto run = Browse(args, page);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            for (const std::string& line : c.dumped)
                EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
            for (const std::string& line : c.recorded)
                EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
            if (engine == "web") {
                EXPECT_NE(run.out.find("\techo\t" + c.echoed + "\t"), std::string::npos) << run.out;
            }
        }
    }
}

// Nobody can answer a page's dialog in a headless run: each is dismissed at once and named, on one line.
TEST_F(UserScriptTest, PageDialogsAreDismissedAndNamedUnderTheRealEngine) {
    const std::string page = m_root.WriteFile("dialogs.html", "<form><input name=answer></form><script>"
                                                              "alert('hello\\n\\x1b[31mred');"
                                                              "document.forms[0].answer.value = [confirm('sure?'),"
                                                              " prompt('name?', 'x')].join('|');</script>");
    const auto run = Browse({"--engine", "web", "--dump"}, page);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {"dismissed the page's alert: hello  [31mred\n", "dismissed the page's confirm: sure?\n",
                             "dismissed the page's prompt: name?\n"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
    EXPECT_NE(run.out.find("\tanswer\tfalse|\t"), std::string::npos) << run.out;
}

} // namespace
} // namespace ovra
