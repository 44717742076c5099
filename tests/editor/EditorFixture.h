#pragma once
// The editor's logic over a test installation (tests/core/ProfileTestSupport.h): a view that answers the
// profile-name dialog from a queue, files that fail on request, and a fixed today.

#include "editor/ProfilesEditor.h"
#include "platform/fs/Files.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "tests/core/ProfileTestSupport.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace ovra::test {

inline constexpr CalendarDate kToday{17, 12, 2026};

class FakeEditorView final : public EditorView {
public:
    std::string Caption(EditorCaption which) const override {
        switch (which) {
        case EditorCaption::Window:
            return "Profiles Editor";
        case EditorCaption::New:
            return "New profile";
        case EditorCaption::Delete:
            return "Delete profile";
        case EditorCaption::Copy:
            return "Copy profile";
        case EditorCaption::Rename:
            return "Rename profile";
        case EditorCaption::TopItemName:
            return "Profiles";
        }
        return {};
    }
    bool AskProfileName(UserFormMode mode, const std::string&, std::string& name) override {
        shownName = name;
        modes.push_back(mode);
        if (names.empty() || !names.front()) {
            if (!names.empty())
                names.pop_front();
            return false;
        }
        name = *names.front();
        names.pop_front();
        return true;
    }
    NativeWindow* Owner() override { return nullptr; }
    void ShowPages() override {}
    void ShowTree() override {}
    void ShowLists() override {}
    void ShowState() override {}

    // Answers of the name dialog in order: the name typed (OK) or nullopt (Cancel).
    std::deque<std::optional<std::string>> names;
    std::vector<UserFormMode> modes;
    std::string shownName; // what the dialog showed last
};

// Real files, except that a write, rename or removal of a path that holds `failOn` (the file itself, or its
// staged copy) throws, and that the process dies (as killed) when a rename or removal reaches a path ending in
// `dieOn`.
class FailingFiles final : public ProfileFileSystem {
public:
    void Write(const std::string& path, std::string_view bytes) override {
        Check(path, "write");
        ProfileFileSystem::Write(path, bytes);
    }
    void RenameNoReplace(const std::string& from, const std::string& to) override {
        DieAt(to);
        Check(to, "rename");
        ProfileFileSystem::RenameNoReplace(from, to);
    }
    void Replace(const std::string& from, const std::string& to) override {
        DieAt(to);
        Check(to, "rename");
        ProfileFileSystem::Replace(from, to);
    }
    void Remove(const std::string& path) override {
        DieAt(path);
        Check(path, "delete");
        ProfileFileSystem::Remove(path);
    }
    std::string failOn;
    std::string dieOn;

private:
    void DieAt(const std::string& path) const {
        if (!dieOn.empty() && path.ends_with(dieOn))
            ::_exit(9);
    }
    void Check(const std::string& path, const char* what) const {
        if (!failOn.empty() && path.find(failOn) != std::string::npos)
            throw std::runtime_error(std::string("cannot ") + what + " '" + path + "': injected failure");
    }
};

class EditorFixture {
public:
    EditorFixture() : editor(view, files, [] { return kToday; }) {}

    std::string Read(const std::string& file) const { return ReadFileBytes(install.DataDir() + file); }
    bool Exists(const std::string& file) const { return FileExists(install.DataDir() + file); }
    void Write(const std::string& file, const std::string& bytes) const {
        WriteFileAtomic(install.DataDir() + file, bytes);
    }
    // Creates the editor's window state and loads the selected profile, as the first activation does.
    void Start() {
        editor.Create(std::nullopt);
        editor.FirstActivation();
    }
    void SelectProfile(const std::string& name) { editor.Select(editor.FindProfileNode(name)); }

    ProfileInstall install;
    FakeMessageBoxes boxes;
    FakeEditorView view;
    FailingFiles files;
    ProfilesEditor editor;
};

} // namespace ovra::test
