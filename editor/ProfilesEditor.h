#pragma once
// The logic of the main window of Profiles: the profile tree, the profile shown on the data pages, which
// fields and commands are enabled, and the profile commands. The Qt form (editor/forms) is a view of it: it
// mirrors the model in its controls, hands every user edit and command here, and shows the errors these
// operations throw in the application's error box.
//
// A profile's way through the pages:
//   select node --save the shown profile--> load: not loaded (root, missing file, password refused)
//                                                | loaded (Save disabled) --edit--> Save enabled --save--> loaded

#include "core/FormatSettings.h"
#include "core/ProfileFileSystem.h"
#include "editor/ListContents.h"
#include "editor/PageCompose.h"
#include "editor/PageValues.h"
#include "platform/ui/NativeWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// The localisable texts the logic uses, as the window shows them at the time.
enum class EditorCaption { Window, New, Delete, Copy, Rename, TopItemName };

// The profile-name dialog's modes.
enum class UserFormMode : int { New = 1, Copy = 3, Rename = 4 };

class EditorView {
public:
    virtual ~EditorView() = default;
    [[nodiscard]] virtual std::string Caption(EditorCaption which) const = 0;
    // The profile-name dialog: true on OK; `name` gets the text typed, trimmed, whatever the answer.
    virtual bool AskProfileName(UserFormMode mode, const std::string& caption, std::string& name) = 0;
    // The window that owns the editor's message boxes and password dialog.
    [[nodiscard]] virtual NativeWindow* Owner() = 0;
    // The model changed: the pages' values (and the banner), the tree, or the lists' entries and languages.
    virtual void ShowPages() = 0;
    virtual void ShowTree() = 0;
    virtual void ShowLists() = 0;
    // Save, the lock picture, which fields and commands are enabled.
    virtual void ShowState() = 0;
};

// Tree images: root; a profile plain, locked, or locked and opened in this process.
enum class NodeImage { Root, Plain, Locked, Opened };

struct TreeNode {
    std::string caption;
    NodeImage image;
};

// What EnableControls decided.
struct ControlState {
    bool fields = false;          // every control of every page
    bool newCommand = false;      // the New action (the New button is always enabled)
    bool profileCommands = false; // delete, copy, rename, lock, set active and their buttons
};

// Common\CurrentProfile ("Profiles" when none is current).
[[nodiscard]] std::string CurrentProfile();
// Notification 1003 with the profile's name and the password the cache holds for it (empty when none).
void NotifyWithCachedPassword(std::string_view name);

class ProfilesEditor {
public:
    explicit ProfilesEditor(EditorView& view, ProfileFileSystem& files = RealProfileFiles(),
                            std::function<CalendarDate()> today = SystemToday);
    ~ProfilesEditor();
    ProfilesEditor(const ProfilesEditor&) = delete;
    ProfilesEditor& operator=(const ProfilesEditor&) = delete;

    // The window's creation: the password handed over by the add-on (a PwdCacheEntry line, wiped here) goes
    // into the password cache, the profiles folder is made, the lists are loaded, and the tree lists the
    // registered profiles with the current one selected. Nothing is loaded yet.
    void Create(std::optional<std::string> handedOverEntry);
    // The window's first activation: loads the selected profile.
    void FirstActivation();
    // The window closes: the shown profile is saved when it has unsaved edits.
    void Close();

    // The tree: node 0 is the root, the profiles follow sorted by caption.
    [[nodiscard]] const std::vector<TreeNode>& Nodes() const { return m_nodes; }
    [[nodiscard]] std::optional<std::size_t> Selected() const { return m_selected; }
    // A new selection (none: a click beside every node): the shown profile is saved, the node's profile
    // loaded. When that save fails the selection stays where it was, so the edits are never saved under
    // another profile's name.
    void Select(std::optional<std::size_t> node);
    // The profile node whose caption equals `name` without case.
    [[nodiscard]] std::optional<std::size_t> FindProfileNode(std::string_view name) const;

    // The pages.
    [[nodiscard]] const PageValues& Values() const { return m_values; }
    [[nodiscard]] const ListContents& Lists() const { return m_lists; }
    // A user edit of a field; enables Save unless a load is under way.
    void EditText(std::string_view key, std::string_view text);
    void EditCode(std::string_view key, std::string_view code);
    void EditDate(std::string_view key, CalendarDate date);
    [[nodiscard]] SummaryPage Summary() const { return ComposeSummary(m_values); }
    void ComputeAge();
    void ComposeAddressLine1();
    void ComposeAddressLine2();
    // The lists in the interface language, and the root's caption, anew (creation and language change).
    void LoadLists();
    void ChooseListLanguage(std::string_view list, std::string_view language);

    // State.
    [[nodiscard]] bool SaveEnabled() const { return m_saveEnabled; }
    [[nodiscard]] bool IsLoaded() const { return m_isLoaded; }
    [[nodiscard]] bool IsLocked() const { return m_isLocked; }
    [[nodiscard]] bool ProfileLoading() const { return m_loading; }
    [[nodiscard]] const std::string& LoadedName() const { return m_loadedName; }
    [[nodiscard]] const std::string& RootName() const { return m_rootName; }
    // The name last passed to LoadProfile, shown in the banner.
    [[nodiscard]] const std::string& BannerName() const { return m_bannerName; }
    [[nodiscard]] const ControlState& Controls() const { return m_controls; }
    // The pop-up menu's check mark at "Set Active": the selected profile is the current one.
    [[nodiscard]] bool SelectedIsCurrent() const;

    // Loading and saving.
    void LoadProfile(const std::string& name);
    void SaveProfile(const std::string& name);
    void SaveSelected();

    // The profile commands; each acts only while it is enabled (New always). Failures throw with the user's
    // message and leave the profile's files, the registry and the tree as they were.
    void New();
    void Delete();
    void Copy();
    void Rename();
    void Lock();
    void SetActive();

    // The registered names in registry order. With exactly one, that one becomes current (and the windows are
    // told) unless it is already.
    [[nodiscard]] std::vector<std::string> GetProfileList();
    [[nodiscard]] std::size_t GetProfileCount();

private:
    void ClearFields();
    void EnableControls();
    void Edited();
    bool Editable() const;
    void WriteProfileFile(const std::string& name, std::string_view password);
    // The lock or unlock of the profile's three files from `oldKey` to `newKey` (empty: plain), all or nothing.
    void RunLockOperation(const std::string& name, std::string_view oldKey, std::string_view newKey);
    // The profile file at `path` as the pages would write it under `password` (empty: plain).
    [[nodiscard]] std::string ProfileFileText(const std::string& path, std::string_view password) const;
    std::size_t AddNode(const std::string& caption, NodeImage image);
    void SortNodes();
    void ForceSelect(std::optional<std::size_t> node);
    void SetLoadedPassword(std::string_view password);

    EditorView& m_view;
    ProfileFileSystem& m_files;
    std::function<CalendarDate()> m_today;

    std::vector<TreeNode> m_nodes;
    std::optional<std::size_t> m_selected;
    PageValues m_values;
    ListContents m_lists;
    ControlState m_controls;

    std::string m_rootName;       // FRootName
    std::string m_loadedName;     // FLoadedName
    std::string m_bannerName;     // LabelTree
    bool m_isLoaded = false;      // FIsLoaded
    bool m_isLocked = false;      // FIsLocked
    std::string m_loadedPassword; // FLoadedPassword, wiped when replaced
    bool m_loading = false;       // ProfileLoading
    bool m_saveEnabled = false;   // the Save button
};

} // namespace ovra
