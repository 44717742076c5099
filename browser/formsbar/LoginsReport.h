#pragma once
// The report of a profile's stored logins that the QuickForms bar prints: per site a heading, and per login
// form (exactly two typed fields, one of them a password) its link, login and password. Every text from the
// files or the profile is HTML-escaped (a character kept as "&#N;" stays that reference, so the page shows it),
// and only web and file addresses become links.

#include "platform/ini/IniFile.h"

#include <functional>
#include <string>

namespace ovra {

struct LoginsSource {
    const CustomIniFile& sites;
    const CustomIniFile& forms;
    std::string profileName;
    // A stored value in clear (DecryptValue of the window's profile).
    std::function<std::string(const std::string&)> decrypt;
    // The profile's value of a key ("UserID", "Password"), for entries stored empty or switched off.
    std::function<std::string(const std::string&)> profileValue;
};

[[nodiscard]] std::string BuildLoginsReport(const LoginsSource& source);

} // namespace ovra
