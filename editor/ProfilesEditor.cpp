/*
 * Runs the model behind the Profiles window. Create fills the tree from the registry's profile
 * list, with the root at node 0 and the current profile selected. Select saves the shown profile
 * before it loads the chosen node's file into the page values. Edits only enable Save; SaveProfile
 * merges the pages into the file under a file lock and then sends a notification. A locked
 * profile's password is checked, cached and kept in m_loadedPassword, which is wiped on every
 * replacement and on destruction. The view is only told which part to redraw and reads the state
 * back through the getters.
 */
#include "editor/ProfilesEditor.h"

#include "core/Notify.h"
#include "core/ProfileName.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/SecureWipe.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TProfile.h"
#include "editor/ProfileMapping.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/Files.h"
#include "platform/registry/Registry.h"
#include "platform/text/AnsiText.h"
#include "platform/text/LocaleOrder.h"

#include <algorithm>

namespace ovra {

namespace {

// Lock state of a profile file; a name that could not be a file name has none.
bool Encrypted(const std::string& name) {
    // Thanks to the short-circuit, IsProfileEncrypted is only asked about names that pass
    // IsSafeProfileName.
    return IsSafeProfileName(name) && IsProfileEncrypted(name);
}

} // namespace

std::string CurrentProfile() {
    // Read from the registry on every call, so callers always compare against the stored value.
    return RegReadString("CurrentProfile", kSectionCommon);
}

void NotifyWithCachedPassword(std::string_view name) {
    // A profile with no cached password is announced with an empty one; the local copy is wiped
    // after the notification is sent.
    std::string password = PwdCache().Lookup(name).value_or(std::string());
    NotifyProfileChanged(0, name, password);
    SecureWipe(password);
}

ProfilesEditor::ProfilesEditor(EditorView& view, ProfileFileSystem& files, std::function<CalendarDate()> today)
    : m_view(view), m_files(files), m_today(std::move(today)) {}

ProfilesEditor::~ProfilesEditor() {
    // The password of a locked profile is wiped before the editor's memory is released.
    SecureWipe(m_loadedPassword);
}

void ProfilesEditor::SetLoadedPassword(std::string_view password) {
    // The previous password's bytes are overwritten before the new one is assigned.
    SecureWipe(m_loadedPassword);
    m_loadedPassword = password;
}

void ProfilesEditor::Create(std::optional<std::string> handedOverEntry) {
    if (handedOverEntry) {
        // The trimmed copy now holds the secret, and the original is wiped at once, so only `line`
        // carries it until it is wiped below.
        std::string line = Trim(*handedOverEntry);
        SecureWipe(*handedOverEntry);
        // A line without "=" names no profile, so it can never be found in the cache.
        if (line.find('=') != std::string::npos) {
            PwdCacheEntry entry = PwdCacheEntry::Parse(line);
            PwdCache().Set(entry.name, entry.password);
        }
        // Wiped whether or not the line held a name=password pair.
        SecureWipe(line);
    }
    if (!ProfilesPath().empty() && !DirectoryExists(ProfilesPath()))
        ForceDirectories(ProfilesPath());
    // With nothing loaded and Save disabled, a SaveProfile call made before the first selection
    // returns at once.
    m_isLoaded = false;
    m_loadedName.clear();
    m_saveEnabled = false;
    // LoadLists sets m_rootName before the tree is rebuilt, so the new root node takes the caption
    // for the current language.
    LoadLists();

    m_nodes = {{m_rootName, NodeImage::Root}};
    m_selected = 0;
    for (const std::string& name : GetProfileList())
        m_nodes.push_back({name, NodeImage::Plain});
    // Matching is exact and case-sensitive, and node 0 stays selected when nothing matches. For
    // example, list {B, A} with current A selects node 2, and SortNodes then moves that selection
    // to node 1.
    const std::string current = CurrentProfile();
    for (std::size_t i = 1; i < m_nodes.size(); ++i) {
        if (m_nodes[i].caption == current)
            m_selected = i;
        m_nodes[i].image = Encrypted(m_nodes[i].caption) ? NodeImage::Locked : NodeImage::Plain;
    }
    SortNodes();
    // The pages start cleared; no profile is read until FirstActivation.
    ClearFields();
    m_view.ShowTree();
    m_view.ShowPages();
    m_view.ShowState();
}

void ProfilesEditor::FirstActivation() {
    // Create has already set m_selected, so a plain Select of the same node would return without
    // loading.
    ForceSelect(m_selected);
}

void ProfilesEditor::Close() {
    // Saves under m_loadedName, the profile whose values the pages hold. This does nothing unless
    // that profile was loaded and then edited.
    SaveProfile(m_loadedName);
}

void ProfilesEditor::Select(std::optional<std::size_t> node) {
    // Reselecting the same node or passing an index past the end does nothing. Passing nullopt
    // clears the selection without saving or loading.
    if (node == m_selected || (node && *node >= m_nodes.size()))
        return;
    const auto previous = m_selected;
    m_selected = node;
    if (node) {
        try {
            SaveProfile(m_loadedName);
        } catch (...) {
            // Restores the previous node so that the tree still points at the profile whose
            // unsaved edits are shown.
            m_selected = previous;
            m_view.ShowTree();
            throw;
        }
        try {
            LoadProfile(m_nodes[*node].caption);
        } catch (...) {
            // A failed load keeps the new selection; controls, tree and state are refreshed before
            // the error passes on.
            EnableControls();
            m_view.ShowTree();
            m_view.ShowState();
            throw;
        }
    }
    EnableControls();
    m_view.ShowTree();
    m_view.ShowState();
}

void ProfilesEditor::ForceSelect(std::optional<std::size_t> node) {
    // Clearing the selection first defeats Select's same-node check, so the node is saved and
    // loaded again.
    m_selected.reset();
    Select(node);
}

std::optional<std::size_t> ProfilesEditor::FindProfileNode(std::string_view name) const {
    // Starts at 1 to skip the root, and both sides are upper-cased, so "anna" finds "Anna". The
    // first match wins.
    for (std::size_t i = 1; i < m_nodes.size(); ++i)
        if (AnsiUpperCase(m_nodes[i].caption) == AnsiUpperCase(name))
            return i;
    return std::nullopt;
}

std::size_t ProfilesEditor::AddNode(const std::string& caption, NodeImage image) {
    m_nodes.push_back({caption, image});
    SortNodes();
    // The index is looked up after sorting because SortNodes moves the new node.
    return *FindProfileNode(caption);
}

void ProfilesEditor::SortNodes() {
    // The selection is remembered by caption because sorting changes indices. The root never
    // moves, so index 0 needs no tracking.
    const std::optional<std::string> selected =
        m_selected && *m_selected > 0 ? std::optional(m_nodes[*m_selected].caption) : std::nullopt;
    std::vector<std::string> captions;
    for (std::size_t i = 1; i < m_nodes.size(); ++i)
        captions.push_back(m_nodes[i].caption);
    SortLocaleAware(captions);
    std::vector<TreeNode> sorted = {m_nodes.front()};
    for (const std::string& caption : captions) {
        // Each sorted caption is matched back to its node so the image travels with it. With
        // duplicate captions, find_if returns the first such node each time.
        const auto it = std::find_if(m_nodes.begin() + 1, m_nodes.end(),
                                     [&](const TreeNode& node) { return node.caption == caption; });
        sorted.push_back(*it);
        if (selected && caption == *selected)
            m_selected = sorted.size() - 1;
    }
    m_nodes = std::move(sorted);
}

// --- pages ---

void ProfilesEditor::Edited() {
    // Changes made while LoadProfile fills the pages are ignored. ShowState is sent only for the
    // first edit after a load or save.
    if (!m_loading && !m_saveEnabled) {
        m_saveEnabled = true;
        m_view.ShowState();
    }
}

void ProfilesEditor::EditText(std::string_view key, std::string_view text) {
    m_values.SetText(key, text);
    Edited();
}

void ProfilesEditor::EditCode(std::string_view key, std::string_view code) {
    m_values.SetCode(key, code);
    Edited();
}

void ProfilesEditor::EditDate(std::string_view key, CalendarDate date) {
    m_values.SetDate(key, date);
    Edited();
}

void ProfilesEditor::ComputeAge() {
    m_values.SetText("Age", ComposeAge(m_values.Date("BirthDate"), m_today()));
    // The value was set by the model rather than typed into a control, so the pages must be
    // redrawn.
    m_view.ShowPages();
    Edited();
}

void ProfilesEditor::ComposeAddressLine1() {
    m_values.SetText("AddressLine1", ovra::ComposeAddressLine1(m_values));
    m_view.ShowPages();
    Edited();
}

void ProfilesEditor::ComposeAddressLine2() {
    m_values.SetText("AddressLine2", ovra::ComposeAddressLine2(m_values));
    m_view.ShowPages();
    Edited();
}

void ProfilesEditor::LoadLists() {
    m_rootName = m_view.Caption(EditorCaption::TopItemName);
    // On a language change, the existing root node is renamed in place.
    if (!m_nodes.empty()) {
        m_nodes.front().caption = m_rootName;
        m_view.ShowTree();
    }
    m_lists.LoadForInterfaceLanguage();
    m_view.ShowLists();
}

void ProfilesEditor::ChooseListLanguage(std::string_view list, std::string_view language) {
    // The lists are redrawn only when ChooseLanguage reports a change.
    if (m_lists.ChooseLanguage(list, language))
        m_view.ShowLists();
}

void ProfilesEditor::ClearFields() {
    m_isLoaded = false;
    ClearPageValues(m_values, m_lists, m_today());
}

// --- state ---

bool ProfilesEditor::Editable() const {
    // Needs a profile node (neither none nor the root) that is loaded or not locked. A locked
    // profile whose password was refused has m_isLocked set and m_isLoaded clear, so it stays
    // read-only.
    return m_selected && *m_selected > 0 && (m_isLoaded || !m_isLocked);
}

void ProfilesEditor::EnableControls() {
    const bool editable = Editable();
    // With no selection, the fields keep their last state and only the commands follow.
    if (m_selected)
        m_controls.fields = editable;
    m_controls.newCommand = m_selected.has_value();
    m_controls.profileCommands = editable;
}

bool ProfilesEditor::SelectedIsCurrent() const {
    return m_selected && CurrentProfile() == m_nodes[*m_selected].caption;
}

// --- load and save ---

void ProfilesEditor::LoadProfile(const std::string& name) {
    // While m_loading is set, Edited ignores the values being filled in.
    m_loading = true;
    m_isLoaded = false;
    m_isLocked = false;
    ClearFields();
    m_bannerName = name;
    const auto stop = [this] {
        m_view.ShowPages();
        m_view.ShowState();
    };
    // The root, an unsafe name or a missing file ends the load with cleared pages and nothing
    // loaded.
    if (name == m_rootName || !IsSafeProfileName(name) || !m_files.Exists(ProfileFilePath(name)))
        return stop();
    m_isLocked = IsProfileEncrypted(name);
    if (m_isLocked) {
        std::string password;
        GetProfilePassword(name, password);
        SetLoadedPassword(password);
        SecureWipe(password);
        // A refused password leaves the pages cleared and nothing loaded; only a password that
        // passes the check is cached below.
        if (!CheckProfilePassword(name, m_loadedPassword))
            return stop();
        PwdCache().Set(name, m_loadedPassword);
    }
    // From here on the load always ends with the lock picture and ProfileLoading cleared, also when it fails.
    struct EndOfLoad {
        ProfilesEditor& editor;
        ~EndOfLoad() {
            editor.m_loading = false;
            editor.m_view.ShowPages();
            editor.m_view.ShowState();
        }
    } end{*this};
    const std::string path = ProfileFilePath(name);
    const MemIniFile file = MemIniFile::FromText(path, m_files.Read(path));
    // A locked profile is read with the loaded password, a plain one with an empty key.
    ReadPageValues(file, m_isLocked ? std::string_view(m_loadedPassword) : std::string_view(), m_lists, m_today(),
                   m_values);
    if (m_isLocked) {
        // Only the selected node gets the Opened image; Select passes that node's caption here.
        if (m_selected && *m_selected > 0)
            m_nodes[*m_selected].image = NodeImage::Opened;
        if (SameText(name, CurrentProfile()))
            NotifyWithCachedPassword(name);
    }
    m_loadedName = name;
    m_isLoaded = true;
    // The freshly read values match the file, so Save starts disabled.
    m_saveEnabled = false;
}

std::string ProfilesEditor::ProfileFileText(const std::string& path, std::string_view password) const {
    // Reading the existing text first keeps any entries the pages don't write; a missing file
    // starts from empty text.
    MemIniFile file = MemIniFile::FromText(path, m_files.Exists(path) ? m_files.Read(path) : std::string());
    WritePageValues(file, m_values, password);
    return file.ToText();
}

void ProfilesEditor::WriteProfileFile(const std::string& name, std::string_view password) {
    const std::string path = ProfileFilePath(name);
    // The lock covers both the read inside ProfileFileText and the write.
    FileLock lock(path);
    try {
        m_files.Write(path, ProfileFileText(path, password));
    } catch (const std::exception& error) {
        // The error is rethrown with the path added, as the message the window shows.
        throw std::runtime_error("Unable to write to " + path + " (" + error.what() + ")");
    }
}

void ProfilesEditor::SaveProfile(const std::string& name) {
    // These guards let Close, Select and SaveSelected call this without checking first.
    if (name.empty() || name == m_rootName || !m_saveEnabled || !m_isLoaded)
        return;
    WriteProfileFile(name, m_isLocked ? std::string_view(m_loadedPassword) : std::string_view());
    NotifyWithCachedPassword(name);
    // Reached only after a successful write; if the write throws, Save stays enabled.
    m_saveEnabled = false;
    m_view.ShowState();
}

void ProfilesEditor::SaveSelected() {
    if (m_selected)
        SaveProfile(m_nodes[*m_selected].caption);
}

// --- the editor's own profile list ---

std::vector<std::string> ProfilesEditor::GetProfileList() {
    std::vector<std::string> list;
    try {
        // Profile names are the value names under the settings key's Profiles subkey; a missing
        // key gives an empty list.
        if (const auto key = RegKey::Open(RootKey::LocalMachine, std::string(SettingsKey) + "\\Profiles"))
            list = key->GetValueNames();
    } catch (const RegistryError&) {
        // an unreadable list reads as no profiles
    }
    // With exactly one profile {Work} and Home as current, Work is written as current and the
    // change is announced with an empty name and password.
    if (list.size() == 1) {
        const std::string current = CurrentProfile();
        if (current != kNoProfile && current == list.front())
            return list;
        RegWriteString("CurrentProfile", list.front(), kSectionCommon);
        NotifyProfileChanged(0, "", "");
    }
    return list;
}

std::size_t ProfilesEditor::GetProfileCount() {
    // Re-reads the registry, so it can also change the current profile as GetProfileList does.
    return GetProfileList().size();
}

} // namespace ovra
