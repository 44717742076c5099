#pragma once
// One read-modify-write of a profile's two quick-form files under both files' locks, so that windows and
// processes that record at the same moment lose nothing of each other's entries.
//
// The parsed files are kept for the process between transactions and parsed again only when a file changed
// on disk (another size, modification time or file), so a record in a large forms file costs one stat and,
// when it changed something, one atomic rewrite of that file, not a parse of it. A file is written only when
// the transaction changed it; the forms file goes first, so a crash never leaves a site's form entry
// without its form section.
//
// A writer names the profile by its view (ProfileStamp.h). Before anything is written the view is compared
// under the locks: a writer whose view is out of date (the profile was locked, unlocked, renamed or deleted
// since it read it, or is being changed) writes nothing.

#include "core/ProfileStamp.h"
#include "platform/ini/IniFile.h"

#include <functional>
#include <string>

namespace ovra {

// The two files as a transaction sees them. Values are stored as given: callers encrypt.
class QuickFormsFiles {
public:
    virtual ~QuickFormsFiles() = default;
    [[nodiscard]] virtual CustomIniFile& Sites() = 0;
    [[nodiscard]] virtual CustomIniFile& Forms() = 0;
    // The view the transaction runs under.
    [[nodiscard]] virtual const ProfileView& View() const = 0;
};

// Runs `change` on the current content of the profile's sites and forms files (either may be missing: it
// reads as empty) with both files locked, then, when the view is still current, writes the files it changed
// atomically; otherwise raises StaleProfileError and writes nothing. When `change` raises, what it changed
// before is written all the same (under the same check) and the error passes on. Errors of the files raise
// std::runtime_error naming the file; a profile name that could leave the profiles folder raises
// std::invalid_argument.
void ChangeQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change);

// ChangeQuickForms for the window's own profile: while the view is out of date, the window's profile is loaded
// again (an operation that a killed program left half done is finished first; a profile that Profiles renamed
// is followed to its new name; a profile that is now locked asks for its password) and the change runs once
// more under the new view. When that cannot be (the profile was deleted, its password was not given, the window
// holds another profile), nothing is written and StaleProfileError is raised, whose text is for the user; the
// drop is counted for TakeDroppedWindowChanges.
void ChangeWindowQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change);

// An edit the user asked for in the window (the QuickForms bar's commands): ChangeWindowQuickForms, except
// that the view is checked before `change` runs, also when it changes nothing, and must be the view of the
// window's loaded profile (the key its values go under), that a renamed profile is not followed (the bar is
// built again instead), and that an edit that cannot be made is not counted.
void EditWindowQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change);

// How many changes of the windows' quick-form files were dropped since the last call: the headless run fails
// when a record it made was not written.
[[nodiscard]] int TakeDroppedWindowChanges();

// Forgets the parsed files of every profile (tests, and a process that wants the memory back).
void ForgetParsedQuickForms();

} // namespace ovra
