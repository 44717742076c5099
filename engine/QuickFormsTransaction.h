#pragma once
// One read-modify-write of a profile's two quick-form files under both files' locks, so that windows and
// processes that record at the same moment lose nothing of each other's entries.
//
// The parsed files are kept for the process between transactions and parsed again only when a file changed
// on disk (another size, modification time or file), so a record in a large forms file costs one stat and,
// when it changed something, one atomic rewrite of that file, not a parse of it. A file is written only when
// the transaction changed it; the forms file goes first, so a crash never leaves a site's form entry
// without its form section.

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
};

// Runs `change` on the current content of the profile's sites and forms files (either may be missing: it
// reads as empty) with both files locked, then writes the files it changed atomically. When `change`
// raises, what it changed before is written all the same and the error passes on. Errors of the files
// raise std::runtime_error naming the file; a profile name that could leave the profiles folder raises
// std::invalid_argument.
void ChangeQuickForms(const std::string& profile, const std::function<void(QuickFormsFiles&)>& change);

// Forgets the parsed files of every profile (tests, and a process that wants the memory back).
void ForgetParsedQuickForms();

} // namespace ovra
