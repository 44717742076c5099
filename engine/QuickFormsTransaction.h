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

#include <stdexcept>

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

// The writer's view of the profile is out of date: nothing was written.
class StaleProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs `change` on the current content of the profile's sites and forms files (either may be missing: it
// reads as empty) with both files locked, then, when the view is still current, writes the files it changed
// atomically; otherwise raises StaleProfileError and writes nothing. When `change` raises, what it changed
// before is written all the same (under the same check) and the error passes on. Errors of the files raise
// std::runtime_error naming the file; a profile name that could leave the profiles folder raises
// std::invalid_argument.
void ChangeQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change);

// ChangeQuickForms for the window's own profile: when the view is out of date, the window's profile is loaded
// again (an operation that a killed program left half done is finished first; a profile that is now locked
// asks for its password) and the change runs once more under the new view. When that cannot be (the profile
// is gone under that name, the password was not given, the window holds another profile), nothing is written,
// the record is dropped with a line on standard error, and the answer is false.
bool ChangeWindowQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change);

// An edit the user asked for in the window (the QuickForms bar's commands): ChangeWindowQuickForms, except
// that the view is checked before `change` runs, also when it changes nothing, and must be the view of the
// window's loaded profile (the key its values go under). An edit that cannot be made under a current view
// writes nothing and raises StaleProfileError, whose text is for the user.
void EditWindowQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change);

// Forgets the parsed files of every profile (tests, and a process that wants the memory back).
void ForgetParsedQuickForms();

} // namespace ovra
