#pragma once
// The QuickForms bar on a small installation: profiles "Home" (plain or locked) and "Work", quick-form
// files written from a short description (every value encrypted when the profile is locked), a view that
// answers without a display, a browser that records what it is asked, and a dump of the tree.

#include "browser/formsbar/TVBandFormsForm.h"
#include "core/RC6.h"
#include "core/browseraccess/SiteIcons.h"
#include "engine/QuickFormsStore.h"
#include "platform/fs/Files.h"
#include "platform/ui/FakeHintWindows.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "platform/ui/InputBox.h"
#include "platform/ui/ScriptedDragService.h"
#include "tests/browser/formsbar/FakeBarView.h"
#include "tests/core/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovra::test {

// One section of a quick-form file as written: key and plain value, in order.
struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};
using Sections = std::vector<Section>;

// Writes the two files of a profile; values are encrypted under `password` when one is given.
inline void WriteQuickForms(const std::string& profile, const Sections& sites, const Sections& forms,
                            const std::string& password) {
    const auto text = [&](const Sections& sections) {
        std::string out;
        for (const auto& section : sections) {
            out += "[" + section.name + "]\r\n";
            for (const auto& [key, value] : section.entries)
                out += key + "=" + EncryptString(value, password) + "\r\n";
        }
        return out;
    };
    WriteFileAtomic(SitesFileName(profile), text(sites));
    WriteFileAtomic(FormsFileName(profile), text(forms));
}

class FormsBarFixture : public ::testing::Test {
protected:
    static constexpr char kPassword[] = "s3cret";

    // Profiles "Home" (locked with kPassword when `locked`) and "Work"; "Home" is current and loaded.
    explicit FormsBarFixture(bool locked = false) : m_locked(locked) {
        install.WriteProfile("Home", {{"Personal", "UserID", "anna"}, {"Personal", "Password", "fromprofile"}},
                             locked ? kPassword : "");
        install.WriteProfile("Work", {{"Personal", "UserID", "worker"}});
        install.Register({"Home", "Work"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        if (locked)
            install.answers.push_back(std::string(kPassword));
        EXPECT_TRUE(install.Profile().LoadProfile("Home"));
        install.asked.clear();
        form = std::make_unique<TVBandFormsForm>(view);
        form->SetBrowser(browser);
        form->BandVisible = true;
    }

    void WriteStore(const std::string& profile, const Sections& sites, const Sections& forms,
                    const std::string& password) {
        WriteQuickForms(profile, sites, forms, password);
    }
    void WriteHome(const Sections& sites, const Sections& forms) {
        WriteStore("Home", sites, forms, m_locked ? kPassword : "");
    }

    // A stored value of Home in clear.
    [[nodiscard]] std::string HomeValue(bool sitesFile, const std::string& section, const std::string& key) const {
        const MemIniFile file(sitesFile ? SitesFileName("Home") : FormsFileName("Home"));
        return DecryptString(file.ReadString(section, key, ""), m_locked ? kPassword : "");
    }

    // The tree, one line per node: indentation by level, the text, the picture, and for fields the content
    // and "(off)" when switched off.
    [[nodiscard]] std::string Dump() const {
        std::string out;
        for (TreeNode* node = form->Tree().First(); node; node = form->Tree().Next(node)) {
            out += std::string(static_cast<size_t>(node->Level()) * 2, ' ') + node->Text();
            if (const TNodeInfo* info = InfoOf(node)) {
                out += " #" + std::to_string(node->ImageIndex());
                if (info->Kind == NodeKind::Field)
                    out += " =" + info->Content + (info->State >= 0 ? " (off)" : "");
            }
            out += "\n";
        }
        return out;
    }

    [[nodiscard]] TreeNode* Node(const std::string& text) const {
        for (TreeNode* node = form->Tree().First(); node; node = form->Tree().Next(node))
            if (node->Text() == text)
                return node;
        ADD_FAILURE() << "no node " << text;
        return nullptr;
    }
    void Select(const std::string& text) { form->Tree().Select(Node(text)); }

    // A 1004 record as a notification carries it.
    LRESULT Send1004(QuickFormsOp op, const std::string& s1, const std::string& s2, HWND sender = 0) {
        const TNotifyRecord record = MakeNotifyRecord(sender, static_cast<int32_t>(op), s1, s2);
        return form->WMCopyData({cdQuickFormsChanged, record});
    }
    LRESULT SendCode(uintptr_t code) {
        const TNotifyRecord record = MakeNotifyRecord(0, 0, "", "");
        return form->WMCopyData({code, record});
    }

    ProfileInstall install;
    FakeBarView view;
    ComPtr<RecordingBrowser> browser = MakeCom<RecordingBrowser>();
    std::unique_ptr<TVBandFormsForm> form;

private:
    bool m_locked;
};

// A plain fixture with two sites, a local-file form and an empty-titled form: the tree most tests start from.
inline Sections SampleSites() {
    return {{"low.example",
             {{"ov_title", "Low"},
              {"ov_icon", ""},
              {"ov_count", "1"},
              {"ov_disabled", "0"},
              {"f1", "http://low.example|/in"}}},
            {"high.example",
             {{"ov_title", ""},
              {"ov_icon", ""},
              {"ov_count", "5"},
              {"ov_disabled", "0"},
              {"f1", "http://high.example/a|/login"},
              {"f2", "http://high.example/b|/search"},
              {"f3", "http://high.example/gone|/x"}}},
            {"_",
             {{"ov_title", "_"},
              {"ov_icon", ""},
              {"ov_count", "0"},
              {"ov_disabled", "0"},
              {"f1", "file:///home/a/form.htm|/local"}}}};
}

inline Sections SampleForms() {
    return {{"http://low.example|/in",
             {{"ov_title", "Sign in"},
              {"ov_url", "http://low.example/in.htm"},
              {"ov_count", "1"},
              {"user.type", "text"},
              {"user.value", "ann"}}},
            {"http://high.example/a|/login",
             {{"ov_title", " Log in "},
              {"ov_url", "http://high.example/a/"},
              {"ov_count", "4"},
              {"login.type", "text"},
              {"login.value", "anna"},
              {"login.name", "UserID"},
              {"pass.type", "password"},
              {"pass.value", "hunter2"},
              {"e.mail.type", "text"},
              {"e.mail.value", "a@b"},
              {"e.mail.del", "true"}}},
            {"http://high.example/b|/search",
             {{"ov_title", ""},
              {"ov_url", ""},
              {"ov_count", "x"},
              {"q.type", "text"},
              {"q.value", "shoes"},
              {"q.del", "UserID"}}},
            {"file:///home/a/form.htm|/local",
             {{"ov_title", "Local"},
              {"ov_url", "file:///home/a/form.htm"},
              {"ov_count", "2"},
              {"n.type", "text"},
              {"n.value", "v"}}}};
}

} // namespace ovra::test
