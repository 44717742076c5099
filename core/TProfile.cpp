#include "core/TProfile.h"

#include "core/Localize.h"
#include "core/Notify.h"
#include "core/ProfileFormat.h"
#include "core/ProfileName.h"
#include "core/ProfileOperation.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/SecureWipe.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/ValueEncryption.h"
#include "core/WindowContext.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <array>

namespace ovra {
namespace {

constexpr std::string_view kSummarySection = "Summary";
constexpr std::string_view kFullName = "FullName";
constexpr std::string_view kAddress = "Address";

// The keys joined into "Address", in this order.
constexpr std::array<std::string_view, 7> kAddressParts = {"country", "PostCode", "CountyStateRegion", "city", "street",
                                                           "house",   "flat"};
constexpr std::array<std::string_view, 5> kPhoneKeys = {"HomePhone", "JobPhone", "CellPhone", "Fax", "ContactPhone"};

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One part of a stored phone value (code, character 7, number): 0 the whole value with a blank for the
// separator, 1 the code, 2 the number, anything else nothing.
std::string PhonePart(const std::string& stored, std::int32_t part) {
    const size_t sep = stored.find(kPhoneSeparator);
    switch (part) {
    case 0: {
        std::string whole = stored;
        if (sep != std::string::npos)
            whole[sep] = ' ';
        return whole;
    }
    case 1:
        return sep == std::string::npos ? std::string() : stored.substr(0, sep);
    case 2:
        return sep == std::string::npos ? stored : stored.substr(sep + 1);
    default:
        return {};
    }
}

void WipeAll(std::vector<std::string>& list) {
    for (std::string& text : list)
        SecureWipe(text);
    list.clear();
}

} // namespace

TProfile::TProfile() = default;

TProfile::~TProfile() {
    ClearRows();
    SecureWipe(m_password);
}

void TProfile::SetPassword(std::string_view password) {
    SecureWipe(m_password);
    m_password = password;
}

void TProfile::ClearRows() {
    m_sections.clear();
    m_keys.clear();
    WipeAll(m_values);
}

bool TProfile::ClearProfile() {
    ClearRows();
    m_loaded = false;
    // The password goes before the lock is read again: a file that cannot be read is an error that passes on,
    // and a logout must not leave the password behind for it.
    SetPassword({});
    PwdCache().Remove(m_name);
    // No file can belong to an empty name (nothing was ever loaded): not locked.
    m_locked = !m_name.empty() && IsProfileEncrypted(m_name);
    return true;
}

void TProfile::Unload(const std::string& name) {
    m_locked = false;
    m_loaded = false;
    ClearRows();
    m_name = name;
    SetPassword({});
}

// One read of the profile: its stamp, whether it is locked, the proof of `password` (when there is one) and its
// rows, all under the operation lock, so of one state of the profile and not of an operation of Profiles half
// done. A locked profile without a password reads nothing more.
TProfile::ReadOutcome TProfile::ReadProfile(const std::string& name, const std::string& fileName,
                                            const std::string* password) {
    Unload(name);
    const SettledProfilesLock settled;
    m_stamp = ReadProfileStamp(name);
    if (!FileExists(fileName)) {
        ForgetMissingProfile(name);
        return ReadOutcome::Missing;
    }
    m_locked = IsProfileEncrypted(name);
    if (m_locked) {
        if (!password)
            return ReadOutcome::NeedsPassword;
        // A refused password is not kept: a later encryption under it would store values nobody can read.
        if (!CheckProfilePassword(name, *password))
            return ReadOutcome::Refused;
        SetPassword(*password);
    }
    ReadRows(fileName);
    return ReadOutcome::Loaded;
}

bool TProfile::LoadProfile(const std::string& name) {
    const std::string fileName = ProfileFilePath(name); // a refused name leaves the object as it was
    if (name == kNoProfile) {
        Unload(name);
        m_stamp.clear();
        SyncProfiles();
        return false;
    }
    ReadOutcome outcome = ReadProfile(name, fileName, nullptr);
    if (outcome == ReadOutcome::NeedsPassword) {
        std::string password;
        GetProfilePassword(name, password);
        // The user may take a while to answer, and meanwhile Profiles may lock, unlock or rename the profile (or
        // this window load it on a notification): the profile is read again as it is now.
        outcome = ReadProfile(name, fileName, &password);
        if (outcome == ReadOutcome::Loaded && m_locked)
            PwdCache().Set(name, password);
        SecureWipe(password);
    }
    if (outcome == ReadOutcome::Missing)
        SyncProfiles();
    m_loaded = outcome == ReadOutcome::Loaded;
    return m_loaded;
}

void TProfile::ReadRows(const std::string& fileName) {
    // Read at once and whole: a file that vanished since it was found is an error, never an empty profile.
    const MemIniFile ini = MemIniFile::FromText(fileName, ReadFileBytes(fileName));
    std::vector<std::pair<std::string, IniPairs>> sections;
    size_t rows = 2;
    for (const std::string& section : ini.ReadSections()) {
        if (section == kProfileHeaderSection)
            continue;
        sections.emplace_back(section, ini.ReadSectionValues(section));
        rows += sections.back().second.size();
    }
    // Room for every row before the first is decrypted: a growing list would leave moved-away copies of the
    // values behind, out of reach of the wiping.
    m_values.reserve(rows);
    // The two composed rows first, then the file's.
    m_sections.assign(2, std::string(kSummarySection));
    m_keys = {std::string(kFullName), std::string(kAddress)};
    m_values.resize(2);
    for (auto& [section, pairs] : sections) {
        for (auto& [key, stored] : pairs) {
            m_sections.push_back(section);
            m_keys.push_back(std::move(key));
            // Under the password just proved, whichever profile the window holds; plain when not locked.
            m_values.push_back(DecryptWithKey(stored, m_password));
        }
    }
}

void TProfile::PrepareProfile(const std::string& name) {
    LoadProfile(name);
    std::string_view passwordState;
    if (m_locked)
        passwordState = m_loaded ? std::string_view(m_password) : std::string_view(kLockedPasswordState);
    NotifyProfileChanged(0, m_name, passwordState);
}

void TProfile::PrepareIfNotLoaded() {
    if (!m_loaded)
        PrepareProfile(RegReadString("CurrentProfile", kSectionCommon));
}

void TProfile::LoadLang() {
    m_langLoaded = true;
    const std::string langList = InstalledFile(LangDir(), "LangList.ini");
    if (!FileExists(langList))
        return;
    const std::string captionFile =
        InstalledFile(LangDir(), MemIniFile(langList).ReadString("Profiles", GetLangName(), "Profile.eng"));
    if (!FileExists(captionFile))
        return;
    const MemIniFile captions(captionFile);
    // A caption that is missing, empty or only blanks shows the name itself.
    auto caption = [&](const std::string& section, const std::string& key, const std::string& fallback) {
        std::string text = captions.ReadString(section, key, fallback);
        return Trim(text).empty() ? fallback : text;
    };
    m_selfLang.clear();
    m_nameLang.clear();
    for (size_t i = 0; i < m_sections.size(); ++i) {
        m_selfLang.push_back(caption(m_sections[i], "Section", m_sections[i]));
        m_nameLang.push_back(caption(m_sections[i], m_keys[i], m_keys[i]));
    }
}

const std::string& TProfile::Lookup(std::string_view key) const {
    static const std::string kEmpty;
    const auto it = std::find_if(m_keys.begin(), m_keys.end(), [&](const std::string& k) { return SameText(k, key); });
    return it == m_keys.end() ? kEmpty : m_values[static_cast<size_t>(it - m_keys.begin())];
}

std::string TProfile::Getvalue(std::string_view name, std::int32_t part) const {
    if (name == kFullName) {
        FullNameParts() = 3;
        return Lookup("firstname") + " " + Lookup("middlename") + " " + Lookup("lastname");
    }
    if (name == kAddress) {
        std::string address;
        for (const std::string_view key : kAddressParts) {
            if (key != kAddressParts.front())
                address += ", ";
            address += Lookup(key);
        }
        return address;
    }
    if (std::find(kPhoneKeys.begin(), kPhoneKeys.end(), name) != kPhoneKeys.end()) {
        PhoneParts() = 2;
        return PhonePart(Lookup(name), part);
    }
    if (IsOneOf(name, {"BirthDate", "BirthDay"}))
        BirthDateParts() = 3;
    else if (IsOneOf(name, {"CardExpires", "CardExpiresMonth", "CardExpiresYear"}))
        CardExpiresParts() = 2;
    return Lookup(name);
}

} // namespace ovra
