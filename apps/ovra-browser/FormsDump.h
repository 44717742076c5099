#pragma once
// The quick-form entries of a profile, as --dump-forms prints them: the sites file, then the forms file,
// each section as "[name]" and its "key=value" lines in file order, values decrypted under the window's
// profile. The value of a field whose stored type is "password" shows as "********": a stored password is
// never printed. Text is UTF-8, page text with its characters outside Windows-1252.

#include <string>
#include <vector>

namespace ovra {

// Runs with the window's context current (the profile whose password decrypts the values).
[[nodiscard]] std::vector<std::string> DumpQuickForms(const std::string& profile);

} // namespace ovra
