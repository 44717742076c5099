// The QuickForms bar's commands after Profiles renamed, deleted or locked the bar's profile under it (the
// notification still on its way): nothing is written under a dead name or in clear into a locked profile, the
// command fails with a text for the user, and the bar is built again from the profile the window holds.

#include "tests/browser/formsbar/FormsBarFixture.h"

#include "core/ProfileOperation.h"
#include "core/ProfileStamp.h"
#include "core/PwdCache.h"
#include "engine/QuickFormsCopy.h"
#include "engine/QuickFormsRekey.h"
#include "engine/QuickFormsTransaction.h"
#include "tests/core/ProfileOperationSupport.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

namespace ovra::test {
namespace {

// The password Lock gives the profile; tests then supply it or withhold it through
// install.answers.
constexpr char kNewPassword[] = "newpw";

// Builds Home's tree with "high.example" expanded before each test changes the profile under it,
// so the bar holds a view older than the files.
class FormsBarStaleProfileTest : public FormsBarFixture {
public:
    using FormsBarFixture::form;
    using FormsBarFixture::Select;

    FormsBarStaleProfileTest() {
        WriteHome(SampleSites(), SampleForms());
        form->BuildTree();
        form->Tree().Expand(Node("high.example"));
    }

    // Stages re-encrypted copies of the profile's sites and forms files under kNewPassword, plus a
    // new profile text with that password. It then runs all three as one Lock operation.
    void Lock(const std::string& name) {
        ProfileOperation operation{ProfileOperationKind::Lock, name, "", {}};
        for (const std::string& path : {SitesFileName(name), FormsFileName(name)}) {
            operation.staged.push_back(StagedPath(path));
            WriteFileAtomic(operation.staged.back(), RekeyIniText(path, ReadFileBytes(path), "", kNewPassword));
        }
        operation.staged.push_back(StagedPath(install.FileOf(name)));
        WriteFileAtomic(operation.staged.back(),
                        ProfileInstall::ProfileText({{"Personal", "UserID", "anna"}}, kNewPassword));
        RunProfileOperation(operation);
    }

    // Every file of the profiles folder with its bytes.
    [[nodiscard]] std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(install.DataDir()))
            files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
        return files;
    }

    // Fakes held for each test's lifetime; Rename takes the new title queued with inputs.Answer.
    FakeMessageBoxes boxes;
    FakeInputBoxes inputs;
};

// A named command, so the parameterized suite can print it and build test names from its name.
struct Command {
    const char* name;
    std::function<void(FormsBarStaleProfileTest&)> run;
};
struct Change {
    const char* name;
    std::function<void(FormsBarStaleProfileTest&)> apply;
};

// Lets gtest print a parameter by name in failure messages instead of dumping the bytes of its
// std::function.
void PrintTo(const Command& command, std::ostream* out) {
    *out << command.name;
}
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

// Selects the node, then runs the command on it.
Command On(const char* name, const char* node, void (TVBandFormsForm::*command)()) {
    // Captures the node text and the member pointer by value; `(*t.form.*command)()` calls the
    // member on the form the fixture owns.
    return {name, [=](FormsBarStaleProfileTest& t) {
                t.Select(node);
                (*t.form.*command)();
            }};
}

Command CopyLowToWork(const char* name, CopyMode mode) {
    return {name, [=](FormsBarStaleProfileTest& t) {
                t.Select("Low");
                t.form->actCopyToExecute("Work", mode);
            }};
}

// Nine commands; the three deletes differ only in the node selected (a site, the local forms, a
// field).
const Command kCommands[] = {
    On("DeleteSite", "Low", &TVBandFormsForm::actDeleteExecute),
    On("DeleteForm", "Local", &TVBandFormsForm::actDeleteExecute),
    On("DeleteField", "login", &TVBandFormsForm::actDeleteExecute),
    {"Rename",
     [](FormsBarStaleProfileTest& t) {
         t.Select("Low");
         t.inputs.Answer("Lower");
         t.form->actRenameExecute();
     }},
    On("ResetRating", "high.example", &TVBandFormsForm::actResetRatingExecute),
    On("RepairIcon", "high.example", &TVBandFormsForm::actRepairIconExecute),
    On("Disable", "Low", &TVBandFormsForm::actDisabledExecute),
    CopyLowToWork("Copy", CopyMode::Copy),
    CopyLowToWork("Move", CopyMode::Move),
};

// Runs every command after every change: nine times three, 27 tests.
class StaleBarCommands : public FormsBarStaleProfileTest,
                         public ::testing::WithParamInterface<std::tuple<Command, Change>> {};

const Change kChanges[] = {
    {"Renamed",
     [](FormsBarStaleProfileTest&) {
         RunProfileOperation({ProfileOperationKind::Rename, "Home", "Moved", {}});
     }},
    {"Deleted",
     [](FormsBarStaleProfileTest&) {
         RunProfileOperation({ProfileOperationKind::Delete, "Home", "", {}});
     }},
    {"LockedPasswordNotGiven", [](FormsBarStaleProfileTest& t) { t.Lock("Home"); }},
};

// Names each test from its two parts, for example "DeleteSiteAfterRenamed".
INSTANTIATE_TEST_SUITE_P(CommandsAndChanges, StaleBarCommands,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "After" + std::get<1>(info.param).name;
                         });

// Applies the change, snapshots the profiles folder and withholds any password. The command must
// then throw StaleProfileError naming 'Home' and saying nothing was changed; a normal return is
// recorded as a failure.
TEST_P(StaleBarCommands, WriteNothingAndTellTheUser) {
    const auto& [command, change] = GetParam();
    change.apply(*this);
    const auto before = Folder();
    install.answers = {std::nullopt}; // the password of a profile now locked is not given

    try {
        command.run(*this);
        ADD_FAILURE() << "the stale bar's command passed for done";
    } catch (const StaleProfileError& error) {
        EXPECT_NE(std::string(error.what()).find("'Home'"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("nothing was changed"), std::string::npos) << error.what();
    }
    // The folder must match byte for byte, so even a file rewritten with equal content is not
    // allowed.
    EXPECT_EQ(Folder(), before) << "written on a view out of date";
    EXPECT_FALSE(FileExists(FormsFileName("Work")));
    // A locked Home keeps its files under its name, so only rename and delete are checked for
    // files left under the old name.
    if (std::string(change.name) != "LockedPasswordNotGiven") {
        EXPECT_FALSE(FileExists(SitesFileName("Home"))) << "a file under a dead name";
        EXPECT_FALSE(FileExists(FormsFileName("Home"))) << "a file under a dead name";
    }
    // The dump must be empty after the failed command: the nodes built before the change are no
    // longer listed.
    EXPECT_EQ(Dump(), "") << "the bar still shows what it believed";
}

// Once the password is given, Rename asks for Home once, stores the title encrypted rather than in
// clear, and shows it in the rebuilt tree.
TEST_F(FormsBarStaleProfileTest, ABarWhoseProfileWasLockedWritesUnderThePasswordOnceGiven) {
    Lock("Home");
    install.answers = {std::string(kNewPassword)};
    Select("Low");
    inputs.Answer("Lower");
    form->actRenameExecute();
    EXPECT_EQ(install.asked, (std::vector<std::string>{"Home"}));
    EXPECT_EQ(ReadFileBytes(SitesFileName("Home")).find("Lower"), std::string::npos) << "in clear";
    EXPECT_EQ(DecryptString(MemIniFile(SitesFileName("Home")).ReadString("low.example", "ov_title", ""), kNewPassword),
              "Lower");
    EXPECT_EQ(form->FindNodeByKey("low.example", true)->Text(), "Lower") << "built again under the new view";
    EXPECT_EQ(install.Profile().View(), CurrentProfileView("Home"));
}

// Three ways the copy's target changes under the bar; each must throw StaleProfileError and leave
// no file under the target's name.
TEST_F(FormsBarStaleProfileTest, ACopyWritesNothingIntoATargetChangedUnderIt) {
    // Deleted before the copy began, while the bar's menu still lists it.
    RunProfileOperation({ProfileOperationKind::Delete, "Work", "", {}});
    Select("Low");
    EXPECT_THROW(form->actCopyToExecute("Work", CopyMode::Move), StaleProfileError);
    EXPECT_FALSE(FileExists(SitesFileName("Work")));
    EXPECT_TRUE(MemIniFile(SitesFileName("Home")).SectionExists("low.example"))
        << "a move deleted what it did not copy";

    // Locked anew since its password was cached: the cached one no longer opens it.
    install.WriteProfile("Vault", {{"Personal", "UserID", "v"}}, "vpw");
    install.Register({"Vault"});
    // A cached password that differs from the "vpw" the profile was written with.
    PwdCache().Set("Vault", "old");
    Select("Low");
    EXPECT_THROW(form->actCopyToExecute("Vault", CopyMode::Copy), StaleProfileError);
    EXPECT_FALSE(FileExists(FormsFileName("Vault")));

    // Changed between the target's view and the write.
    install.WriteProfile("Work", {{"Personal", "UserID", "worker"}});
    install.Register({"Work"});
    // Reads the copy once, before either operation, so each write below uses a target view taken
    // just before its profile changes.
    const auto copy = ReadQuickFormsCopy(install.Profile().View(), "low.example", std::nullopt);
    ASSERT_TRUE(copy);
    // Renames Work to Elsewhere, then deletes Elsewhere; each iteration takes the target's view
    // under the current name before the operation runs.
    for (const auto& operation : {ProfileOperation{ProfileOperationKind::Rename, "Work", "Elsewhere", {}},
                                  ProfileOperation{ProfileOperationKind::Delete, "Elsewhere", "", {}}}) {
        // Only the delete has an empty new name.
        SCOPED_TRACE(operation.newName.empty() ? "deleted" : "renamed");
        const ProfileView target = CopyTargetView(operation.name, "");
        RunProfileOperation(operation);
        EXPECT_THROW(WriteQuickFormsCopy(*copy, target, ""), StaleProfileError);
        EXPECT_FALSE(FileExists(SitesFileName(operation.name)));
        EXPECT_FALSE(FileExists(FormsFileName(operation.name)));
    }
}

} // namespace
} // namespace ovra::test
