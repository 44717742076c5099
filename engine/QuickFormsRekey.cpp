#include "engine/QuickFormsRekey.h"

#include "core/RC6.h"
#include "engine/QuickFormsStore.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace ovra {

std::string RekeyIniText(const std::string& fileName, std::string_view text, std::string_view oldKey,
                         std::string_view newKey) {
    MemIniFile ini = MemIniFile::FromText(fileName, text);
    for (const std::string& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            const std::string plain = DecryptString(value, oldKey);
            if (!newKey.empty() && plain.size() > kMaxEncryptedTextLength)
                throw std::runtime_error("cannot encrypt '" + fileName + "': the value of [" + section + "] " + key +
                                         " is longer than " + std::to_string(kMaxEncryptedTextLength) + " characters");
            ini.WriteString(section, key, EncryptString(plain, newKey));
        }
    }
    return ini.ToText();
}

namespace {

struct Rewrite {
    std::string path;
    std::string before;
    std::string after;
    bool written = false;
};

// Puts back the former bytes of every file already rewritten. A file that cannot be restored is named in the
// error, beside the failure that caused the rollback.
void RollBack(std::vector<Rewrite>& rewrites, const FileWriter& write, const std::string& cause) {
    std::string lost;
    for (Rewrite& file : rewrites) {
        if (!file.written)
            continue;
        try {
            write(file.path, file.before);
        } catch (const std::exception& error) {
            lost += std::string("; ") + error.what();
        }
    }
    if (!lost.empty())
        throw std::runtime_error(cause + "; the former content could not be restored" + lost);
}

} // namespace

void RekeyQuickFormsFiles(std::string_view profile, std::string_view oldKey, std::string_view newKey,
                          const std::function<void()>& thenWhileLocked, const FileWriter& writer) {
    const FileWriter write = writer ? writer : FileWriter(&WriteFileAtomic);
    const std::string paths[] = {SitesFileName(profile), FormsFileName(profile)};
    std::optional<FileLock> locks[std::size(paths)];
    std::vector<Rewrite> rewrites;
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        const std::string& path = paths[i];
        locks[i].emplace(path);
        if (!FileExists(path))
            continue;
        std::string before = ReadFileBytes(path);
        std::string after = RekeyIniText(path, before, oldKey, newKey);
        rewrites.push_back({path, std::move(before), std::move(after)});
    }
    try {
        for (Rewrite& file : rewrites) {
            write(file.path, file.after);
            file.written = true;
        }
        if (thenWhileLocked)
            thenWhileLocked();
    } catch (const std::exception& error) {
        RollBack(rewrites, write, error.what());
        throw;
    }
}

} // namespace ovra
