// The profile commands of the main window: new, delete, copy, rename, lock and unlock, set active. Each
// changes a profile's files (the profile file and its two quick-form files) all or nothing, keeps the
// registry's list and the current profile in line, and tells the add-on's windows. Delete, rename, lock and
// unlock run as profile operations (core/ProfileOperation.h): under the quick-form files' locks for their
// whole length, so no browser records in between, and finished at the next start when Profiles dies in the
// middle. The windows are told only after every lock is released: a window that waits for one of them must
// not be waited for in turn.

#include "core/Notify.h"
#include "core/PasswordDialog.h"
#include "core/ProfileFormat.h"
#include "core/ProfileName.h"
#include "core/ProfileOperation.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/SecureWipe.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "editor/ProfileMapping.h"
#include "editor/ProfilesEditor.h"
#include "engine/QuickFormsRekey.h"
#include "engine/QuickFormsStore.h"
#include "platform/fs/Files.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/MessageBox.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ovra {
namespace {

// Whether the name holds a character that Windows-1252 cannot write (kept as "&#N;" by the name dialog).
bool HoldsUnwritableCharacter(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i)
        if (UnwritableReferenceLength(name.substr(i)) > 0)
            return true;
    return false;
}

// A new name must make a file inside the profiles folder, and must be one the password cache can hold. It
// must also be written as it was typed: the file name is in Windows-1252, so a character that code page
// lacks would become "?" and two names could share one file.
void CheckNewName(const std::string& name) {
    if (HoldsUnwritableCharacter(name))
        throw std::invalid_argument("The profile name is refused: it holds a character that the Windows-1252 code "
                                    "page cannot write (Cyrillic, Greek or Asian letters, for example), and profile "
                                    "names become file names in that code page.");
    (void)ProfileFilePath(name);
    if (name.find('=') != std::string::npos)
        throw std::invalid_argument("profile name '" + name + "' refused: a profile name must not hold '='");
}

} // namespace

void ProfilesEditor::New() {
    std::string name;
    if (!m_view.AskProfileName(UserFormMode::New, m_view.Caption(EditorCaption::New), name))
        return;
    if (name.empty() || name == m_rootName)
        name = "Default";
    CheckNewName(name);
    if (const auto node = FindProfileNode(name))
        return Select(node);
    // The selection below saves the shown profile; saving it first lets a failure stop before any change.
    SaveProfile(m_loadedName);
    const std::string path = ProfileFilePath(name);
    if (!m_files.Exists(path)) {
        try {
            m_files.Write(path, DefaultProfileTemplate());
        } catch (const std::exception& error) {
            throw std::runtime_error("Cannot create file \"" + path + "\". " + error.what());
        }
    }
    Select(AddNode(name, NodeImage::Plain));
    AddProfileToRegistry(name);
    LoadProfile(name);
    NotifyProfileChanged(0, "", "");
    EnableControls();
    m_view.ShowState();
}

void ProfilesEditor::Delete() {
    if (!Editable())
        return;
    const std::size_t node = *m_selected;
    const std::string name = m_nodes[node].caption;
    const MsgResult answer =
        ShowMessageBox({m_view.Owner(), m_view.Caption(EditorCaption::Delete) + " \"" + name + "\" ?",
                        m_view.Caption(EditorCaption::Window), MsgButtons::YesNo, MsgIcon::Question});
    if (answer != MsgResult::Yes)
        return;
    // The profile file goes first: when it cannot, nothing has changed.
    std::string leftOver;
    if (IsSafeProfileName(name)) {
        const ProfileOperationLock operationLock;
        const QuickFormsLock quickForms(name);
        const ProfileOperation operation{ProfileOperationKind::Delete, name};
        BeginProfileOperation(operation);
        try {
            CompleteProfileOperation(operation, m_files);
        } catch (const std::exception& error) {
            if (FileExists(ProfileFilePath(name)))
                throw;
            leftOver = error.what(); // deleted, but not every file of it
        }
    } else {
        DeleteProfileFromRegistry(name);
    }
    if (GetProfileCount() != 1) {
        if (CurrentProfile() == name)
            RegWriteString("CurrentProfile", "", kSectionCommon);
        NotifyProfileChanged(0, "", "");
    }
    // The deleted profile's unsaved edits are dropped, never written back.
    m_saveEnabled = false;
    m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(node));
    const std::size_t neighbour = node < m_nodes.size() ? node : node - 1; // the next node, else the one before
    ForceSelect(neighbour);
    if (!leftOver.empty())
        throw std::runtime_error(leftOver);
}

void ProfilesEditor::Copy() {
    if (!Editable())
        return;
    const std::string source = m_nodes[*m_selected].caption;
    std::string name;
    if (!m_view.AskProfileName(UserFormMode::Copy, m_view.Caption(EditorCaption::Copy), name) || name.empty() ||
        name == m_rootName)
        return;
    CheckNewName(name);
    if (const auto node = FindProfileNode(name))
        return Select(node);
    // What is stored on disk is copied, each file replacing its target; a failure puts every target back.
    const auto from = ProfileFiles(source);
    const auto to = ProfileFiles(name);
    std::vector<std::pair<std::string, std::optional<std::string>>> replaced;
    try {
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (i > 0 && !m_files.Exists(from[i]))
                continue;
            const std::string bytes = m_files.Read(from[i]);
            replaced.emplace_back(to[i], m_files.Exists(to[i]) ? std::optional(m_files.Read(to[i])) : std::nullopt);
            m_files.Write(to[i], bytes);
        }
    } catch (...) {
        for (const auto& [path, before] : replaced) {
            try {
                if (before)
                    m_files.Write(path, *before);
                else
                    m_files.Remove(path);
            } catch (...) {
                // the copy's own error is the one to report
            }
        }
        throw;
    }
    const std::size_t node = AddNode(name, NodeImage::Plain);
    AddProfileToRegistry(name);
    NotifyProfileChanged(0, "", "");
    m_view.ShowTree();
    Select(node);
}

void ProfilesEditor::Rename() {
    if (!Editable())
        return;
    const std::string oldName = m_nodes[*m_selected].caption;
    std::string name = oldName;
    if (!m_view.AskProfileName(UserFormMode::Rename, m_view.Caption(EditorCaption::Rename), name) || name.empty() ||
        name == m_rootName || FindProfileNode(name))
        return;
    CheckNewName(name);
    (void)ProfileFilePath(oldName);
    // Unsaved edits go with the profile: saved under the old name, then moved with its files.
    SaveProfile(m_loadedName);
    {
        const ProfileOperationLock operationLock;
        const QuickFormsLock oldFiles(oldName);
        const QuickFormsLock newFiles(name);
        // A move never replaces a file: one of the new name that exists already (unregistered) stops the rename.
        const auto from = ProfileFiles(oldName);
        const auto to = ProfileFiles(name);
        for (std::size_t i = 0; i < to.size(); ++i)
            if (m_files.Exists(to[i]))
                throw std::runtime_error("cannot rename '" + from[i] + "' to '" + to[i] +
                                         "': " + std::strerror(EEXIST));
        const ProfileOperation operation{ProfileOperationKind::Rename, oldName, name};
        BeginProfileOperation(operation);
        CompleteProfileOperation(operation, m_files);
    }
    m_nodes[*m_selected].caption = name;
    if (m_loadedName == oldName)
        m_loadedName = name;
    SortNodes();
    ForceSelect(m_selected);
    NotifyProfileChanged(0, "", "");
}

void ProfilesEditor::RunLockOperation(const std::string& name, std::string_view oldKey, std::string_view newKey) {
    const ProfileOperationLock operationLock;
    const QuickFormsLock quickForms(name);
    const FileLock profileFile(ProfileFilePath(name));
    // Every file's new content is written beside it first; only then does the operation begin.
    ProfileOperation operation{ProfileOperationKind::Lock, name};
    try {
        for (const std::string& path : {SitesFileName(name), FormsFileName(name)}) {
            if (!m_files.Exists(path))
                continue;
            operation.staged.push_back(StagedPath(path));
            m_files.Write(operation.staged.back(), RekeyIniText(path, m_files.Read(path), oldKey, newKey));
        }
        const std::string path = ProfileFilePath(name);
        operation.staged.push_back(StagedPath(path));
        try {
            m_files.Write(operation.staged.back(), ProfileFileText(path, newKey));
        } catch (const std::exception& error) {
            throw std::runtime_error("Unable to write to " + path + " (" + error.what() + ")");
        }
        BeginProfileOperation(operation);
    } catch (...) {
        for (const std::string& staged : operation.staged)
            (void)RemoveFile(staged);
        throw;
    }
    CompleteProfileOperation(operation, m_files);
}

void ProfilesEditor::Lock() {
    if (!Editable())
        return;
    const std::string name = m_nodes[*m_selected].caption;
    // The file is written from the pages, so they must hold this profile.
    if (!m_isLoaded || m_loadedName != name)
        throw std::runtime_error("The profile '" + name + "' did not load, so it cannot be locked or unlocked.");
    m_isLocked = IsProfileEncrypted(name);
    std::string password;
    if (!m_isLocked) {
        if (!ShowPasswordDialog(m_view.Owner(), name, password, PasswordEntry::Retype) || password.empty()) {
            SecureWipe(password);
            return;
        }
    } else {
        password = m_loadedPassword;
    }
    const bool locking = !m_isLocked;
    const std::string_view oldKey = locking ? std::string_view() : std::string_view(password);
    const std::string_view newKey = locking ? std::string_view(password) : std::string_view();
    try {
        RunLockOperation(name, oldKey, newKey);
    } catch (...) {
        SecureWipe(password);
        throw;
    }
    m_isLocked = locking;
    m_nodes[*m_selected].image = locking ? NodeImage::Opened : NodeImage::Plain;
    if (locking) {
        PwdCache().Set(name, password);
        SetLoadedPassword(password);
    } else {
        SetLoadedPassword("");
    }
    SecureWipe(password);
    m_saveEnabled = false;
    // The cache keeps an unlocked profile's entry, so this still carries the former password; receivers find
    // the profile unlocked and load it without one.
    NotifyWithCachedPassword(name);
    m_view.ShowTree();
    m_view.ShowState();
}

void ProfilesEditor::SetActive() {
    if (!Editable())
        return;
    const std::string name = m_nodes[*m_selected].caption;
    RegWriteString("CurrentProfile", name, kSectionCommon);
    NotifyProfileChanged(0, name, "");
}

} // namespace ovra
