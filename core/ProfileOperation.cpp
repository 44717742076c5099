/*
 * Carries out the profile commands lock, rename and delete so that a crash cannot leave them half
 * done. BeginProfileOperation writes an INI record of the operation into the profiles folder and
 * marks its profiles busy; CompleteProfileOperation then applies it to the files and the registry,
 * and Finish renews the stamps and removes the record. While the record exists, a later start or
 * any SettledProfilesLock reads it back with PendingProfileOperation and completes the same
 * operation again, so each completion step skips work already done. A step that fails before
 * anything lasting has changed takes the operation back instead.
 */
#include "core/ProfileOperation.h"

#include "core/ProfileName.h"
#include "core/ProfileStamp.h"
#include "core/ProfileStore.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace ovra {
namespace {

// The leading dot is refused by IsSafeProfileName, so no profile's file can have this name.
constexpr std::string_view kRecordName = ".profile-operation";
constexpr std::string_view kStagedMark = ".staged";
constexpr std::string_view kSection = "Operation";

std::string RecordPath() {
    // An empty ProfilesPath would put the record in the working directory, so every operation
    // stops here instead.
    if (ProfilesPath().empty())
        throw std::runtime_error("cannot change a profile: the profiles folder is not known");
    return ProfilesPath() + std::string(kRecordName);
}

// A rename or removal in the folder reaches the disk before the next step depends on it.
void FlushFolder(const std::string& folder) {
    // Calling fsync on the folder itself makes the renames and removals inside it durable;
    // O_DIRECTORY makes open fail when the path is not a folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot flush the folder '" + folder + "': " + std::strerror(errno));
    const int flushed = ::fsync(fd);
    // errno is saved before close, which may overwrite it, so the message reports the fsync
    // failure.
    const int err = errno;
    ::close(fd);
    if (flushed != 0)
        throw std::runtime_error("cannot flush the folder '" + folder + "': " + std::strerror(err));
}

const char* KindText(ProfileOperationKind kind) {
    switch (kind) {
    case ProfileOperationKind::Lock:
        return "lock";
    case ProfileOperationKind::Rename:
        return "rename";
    case ProfileOperationKind::Delete:
        return "delete";
    }
    return "";
}

std::vector<std::string> NamesOf(const ProfileOperation& operation) {
    if (operation.kind == ProfileOperationKind::Rename)
        return {operation.name, operation.newName};
    return {operation.name};
}

// ENOENT counts as done, so removing a record that is already gone does not throw; the flush then
// makes the removal durable.
void RemoveRecord() {
    const std::string path = RecordPath();
    if (!RemoveFile(path) && errno != ENOENT)
        throw std::runtime_error("cannot remove '" + path + "': " + std::strerror(errno));
    FlushFolder(ProfilesPath());
}

enum class Outcome { Made, TakenBack };

// Every view of the profiles taken before is out of date now; a writer of a renamed profile's old name learns
// where it went.
void Finish(const ProfileOperation& operation, Outcome outcome) {
    // Only a rename that went through moves the profile: the new name gets a fresh stamp and the
    // old name's stamp points to it for LocateProfile to follow. Every other case renews the
    // stamps of the names involved.
    if (operation.kind == ProfileOperationKind::Rename && outcome == Outcome::Made) {
        RenewProfileStamp(operation.newName);
        MarkProfileRenamed(operation.name, operation.newName);
    } else {
        for (const std::string& name : NamesOf(operation))
            RenewProfileStamp(name);
    }
    RemoveRecord();
}

void FollowCurrentProfile(const std::string& from, const std::string& to) {
    if (RegReadString("CurrentProfile", kSectionCommon) == from)
        RegWriteString("CurrentProfile", to, kSectionCommon);
}

void CompleteLock(const ProfileOperation& operation, ProfileFileSystem& files) {
    std::size_t applied = 0;
    // Each staged path replaces the file whose name is the same without ".staged", for example
    // "Home.ini.staged" over "Home.ini".
    for (const std::string& staged : operation.staged) {
        if (!files.Exists(staged))
            continue; // replaced before the process died
        try {
            files.Replace(staged, staged.substr(0, staged.size() - kStagedMark.size()));
            ++applied;
        } catch (...) {
            // The lock is taken back only when nothing has been replaced and every staged file
            // still exists, counting earlier runs before a crash. Otherwise the error goes on and
            // the record stays for the next attempt.
            bool untouched = applied == 0;
            for (const std::string& each : operation.staged)
                untouched = untouched && files.Exists(each);
            if (!untouched)
                throw;
            for (const std::string& each : operation.staged)
                (void)RemoveFile(each);
            Finish(operation, Outcome::TakenBack);
            throw;
        }
    }
    FlushFolder(ProfilesPath());
}

void CompleteRename(const ProfileOperation& operation, ProfileFileSystem& files) {
    const auto from = ProfileFiles(operation.name);
    const auto to = ProfileFiles(operation.newName);
    for (const std::string& path : from)
        RemoveLeftTemporaries(path); // what a killed writer left stays with no name
    try {
        // Files already moved, or missing under the old name, are skipped, so an interrupted
        // rename resumes where it stopped.
        for (std::size_t i = 0; i < from.size(); ++i)
            if (files.Exists(from[i]) && !files.Exists(to[i]))
                files.RenameNoReplace(from[i], to[i]);
    } catch (...) {
        // Back to the old name: no file of the new name existed when the rename began.
        for (std::size_t i = 0; i < from.size(); ++i) {
            try {
                // When moving a file back fails, Finish is never reached, so the record stays and
                // the next start tries again.
                if (files.Exists(to[i]) && !files.Exists(from[i]))
                    files.RenameNoReplace(to[i], from[i]);
            } catch (...) {
                throw std::runtime_error("the rename of profile '" + operation.name + "' to '" + operation.newName +
                                         "' could neither be made nor taken back; it is tried again at the next "
                                         "start");
            }
        }
        Finish(operation, Outcome::TakenBack);
        throw;
    }
    FlushFolder(ProfilesPath());
    // The registry changes only after the files have moved and the folder is flushed; the new name
    // is added before the old one is removed.
    AddProfileToRegistry(operation.newName);
    DeleteProfileFromRegistry(operation.name);
    FollowCurrentProfile(operation.name, operation.newName);
}

// Answers what could not be removed ("" when everything went).
std::string CompleteDelete(const ProfileOperation& operation, ProfileFileSystem& files) {
    const auto paths = ProfileFiles(operation.name);
    try {
        files.Remove(paths[0]);
    } catch (...) {
        // The profile file goes first, so while it is there nothing else has gone: the delete did not happen.
        Finish(operation, Outcome::TakenBack);
        throw;
    }
    std::string leftOver;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Each file is tried together with its staged copy. The profile file, already removed
        // above, is skipped, and failures are collected rather than thrown because the profile
        // counts as deleted.
        for (const std::string& path : {paths[i], StagedPath(paths[i])}) {
            if (path == paths[0])
                continue;
            try {
                if (files.Exists(path))
                    files.Remove(path);
            } catch (const std::exception& error) {
                leftOver += std::string(leftOver.empty() ? "" : "; ") + error.what();
            }
        }
        RemoveLeftTemporaries(paths[i]);
    }
    FlushFolder(ProfilesPath());
    DeleteProfileFromRegistry(operation.name);
    FollowCurrentProfile(operation.name, "");
    return leftOver;
}

bool HasProfilesFolder() {
    return !ProfilesPath().empty() && DirectoryExists(ProfilesPath());
}

void ReportUnfinished(const std::exception& error) {
    std::cerr << "cannot finish the profile operation left by a program that ended in the middle: " << error.what()
              << "\n";
}

// Under the operation lock: completes an operation a killed process left (taking its quick-form locks). False,
// reported on standard error, when it could not be finished.
bool CompletePendingOperation() {
    try {
        if (const auto pending = PendingProfileOperation()) {
            // A deque keeps each lock where it was built as more are added, so the lock type never
            // has to move; the locks for both names of a rename are held until completion ends.
            std::deque<QuickFormsLock> held;
            for (const std::string& name : NamesOf(*pending))
                held.emplace_back(name);
            CompleteProfileOperation(*pending, RealProfileFiles());
        }
        return true;
    } catch (const std::exception& error) {
        ReportUnfinished(error);
        return false;
    }
}

} // namespace

std::string StagedPath(const std::string& path) {
    return path + std::string(kStagedMark);
}

ProfileOperationLock::ProfileOperationLock() : m_lock(RecordPath()) {}

void BeginProfileOperation(const ProfileOperation& operation) {
    const std::string path = RecordPath();
    // Only the base names of staged files are stored; PendingProfileOperation adds the profiles
    // folder back when reading.
    MemIniFile record = MemIniFile::FromText(path, "");
    record.WriteString(kSection, "Kind", KindText(operation.kind));
    record.WriteString(kSection, "Name", operation.name);
    record.WriteString(kSection, "NewName", operation.newName);
    for (std::size_t i = 0; i < operation.staged.size(); ++i)
        record.WriteString(kSection, "Staged" + std::to_string(i), ExtractFileName(operation.staged[i]));
    WriteFileAtomic(path, record.ToText());
    try {
        // Once the record exists, a failure to flush it or to mark a profile busy takes the
        // operation back, removing the record, before rethrowing.
        FlushFolder(ProfilesPath());
        for (const std::string& name : NamesOf(operation))
            MarkProfileBusy(name);
    } catch (...) {
        Finish(operation, Outcome::TakenBack);
        throw;
    }
}

void CompleteProfileOperation(const ProfileOperation& operation, ProfileFileSystem& files) {
    std::string leftOver;
    switch (operation.kind) {
    case ProfileOperationKind::Lock:
        CompleteLock(operation, files);
        break;
    case ProfileOperationKind::Rename:
        CompleteRename(operation, files);
        break;
    case ProfileOperationKind::Delete:
        leftOver = CompleteDelete(operation, files);
        break;
    }
    // Finish runs even when some of a delete's files stayed, so the record goes, and the leftover
    // failures surface once through the throw below.
    Finish(operation, Outcome::Made);
    if (!leftOver.empty())
        throw std::runtime_error("The profile '" + operation.name +
                                 "' was deleted, but not all of its files: " + leftOver);
}

std::optional<ProfileOperation> PendingProfileOperation() {
    const std::string path = RecordPath();
    if (!FileExists(path))
        return std::nullopt;
    const MemIniFile record = MemIniFile::FromText(path, ReadFileBytes(path));
    ProfileOperation operation;
    const std::string kind = record.ReadString(kSection, "Kind", "");
    if (kind == "rename")
        operation.kind = ProfileOperationKind::Rename;
    else if (kind == "delete")
        operation.kind = ProfileOperationKind::Delete;
    else if (kind != "lock")
        throw std::runtime_error("the record '" + path + "' names no operation ('" + kind + "')");
    operation.name = record.ReadString(kSection, "Name", "");
    operation.newName = record.ReadString(kSection, "NewName", "");
    // Reads Staged0, Staged1 and so on until the first missing index, the numbering that
    // BeginProfileOperation writes.
    for (std::size_t i = 0; record.ValueExists(kSection, "Staged" + std::to_string(i)); ++i) {
        const std::string staged = record.ReadString(kSection, "Staged" + std::to_string(i), "");
        // Each staged name must pass IsSafeProfileName, so an edited record cannot direct Replace
        // or RemoveFile outside the folder. It must also end in ".staged", so that dropping that
        // mark in CompleteLock leaves the real file's name.
        if (!staged.ends_with(kStagedMark) || !IsSafeProfileName(staged))
            throw std::runtime_error("the record '" + path + "' names a staged file outside the profiles folder");
        operation.staged.push_back(ProfilesPath() + staged);
    }
    (void)ProfileFilePath(operation.name); // refuses a name that could leave the folder
    if (operation.kind == ProfileOperationKind::Rename)
        (void)ProfileFilePath(operation.newName);
    return operation;
}

SettledProfilesLock::SettledProfilesLock() {
    // Without a profiles folder nothing is locked or recovered; otherwise a failed recovery is
    // only reported, and the lock stays held.
    if (HasProfilesFolder()) {
        m_lock.emplace();
        (void)CompletePendingOperation();
    }
}

void RecoverProfileOperations() {
    if (!HasProfilesFolder())
        return;
    try {
        const ProfileOperationLock lock;
        if (!CompletePendingOperation())
            return; // its staged files stay for the next start
        // With no operation under way, a staged file belongs to none: its operation never began.
        for (const std::string& name : ListDirectory(ProfilesPath()))
            if (name.ends_with(kStagedMark))
                (void)RemoveFile(ProfilesPath() + name);
        // Leftover temporaries and lock files are cleared only after the recovery has succeeded,
        // while the operation lock is still held.
        RemoveLeftTemporariesIn(ProfilesPath());
        RemoveLeftLockFiles(ProfilesPath());
    } catch (const std::exception& error) {
        ReportUnfinished(error);
    }
}

std::optional<std::string> LocateProfile(const std::string& name) {
    const SettledProfilesLock settled;
    std::string now = name;
    // seen starts with the asked name, so a chain that leads back to it also stops; A renamed to B
    // and B to C gives C after two steps.
    std::set<std::string> seen{name};
    while (const auto renamed = ProfileRenamedTo(now)) {
        if (!seen.insert(*renamed).second)
            break; // no renames leave the stamps in a circle; stop rather than go round
        now = *renamed;
    }
    if (!FileExists(ProfileFilePath(now)))
        return std::nullopt;
    if (ProfileIsBusy(now)) // under the lock, after the recovery: it could not be finished
        throw StaleProfileError("an operation of Profiles on the profile '" + now + "' could not be finished");
    return now;
}

void ForgetMissingProfile(const std::string& name) {
    if (FileExists(ProfileFilePath(name)))
        return; // back meanwhile: a rename was taken back
    DeleteProfileFromRegistry(name);
    if (RegReadString("CurrentProfile", kSectionCommon) == name)
        RegWriteString("CurrentProfile", "", kSectionCommon);
}

} // namespace ovra
