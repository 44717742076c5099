#include "engine/QuickFormsTransaction.h"

#include "core/ProfileName.h"
#include "core/QuickFormsLock.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "core/WindowProfileReload.h"
#include "engine/QuickFormsStore.h"
#include "platform/fs/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <tuple>

namespace ovra {
namespace {

// What tells one version of a file from another: a rewrite replaces the file (a new inode) and a writer in
// place changes its size or time. Absent: the file does not exist.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        throw std::runtime_error("cannot read '" + path + "': " + std::strerror(errno));
    }
    return {true,
            st.st_dev,
            st.st_ino,
            st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

struct ParsedFile {
    std::unique_ptr<MemIniFile> file;
    FileIdentity identity;
};

// A file's parsed content, tracking whether a write changed anything.
class TrackedIni final : public CustomIniFile {
public:
    explicit TrackedIni(MemIniFile& file) : CustomIniFile(file.FileName()), m_file(file) {}
    [[nodiscard]] bool Changed() const { return m_changed; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override {
        return m_file.ReadString(section, key, def);
    }
    std::vector<std::string> ReadSections() const override { return m_file.ReadSections(); }
    std::vector<std::string> ReadSection(std::string_view section) const override {
        return m_file.ReadSection(section);
    }
    IniPairs ReadSectionValues(std::string_view section) const override { return m_file.ReadSectionValues(section); }
    void WriteString(std::string_view section, std::string_view key, std::string_view value) override {
        if (m_file.ValueExists(section, key) && m_file.ReadString(section, key, "") == value)
            return;
        m_file.WriteString(section, key, value);
        m_changed = true;
    }
    void EraseSection(std::string_view section) override {
        if (!m_file.SectionExists(section))
            return;
        m_file.EraseSection(section);
        m_changed = true;
    }
    void DeleteKey(std::string_view section, std::string_view key) override {
        if (!m_file.ValueExists(section, key))
            return;
        m_file.DeleteKey(section, key);
        m_changed = true;
    }

private:
    MemIniFile& m_file;
    bool m_changed = false;
};

class Transaction final : public QuickFormsFiles {
public:
    Transaction(const ProfileView& view, MemIniFile& sites, MemIniFile& forms)
        : m_view(view), m_sites(sites), m_forms(forms) {}
    CustomIniFile& Sites() override { return m_sites; }
    CustomIniFile& Forms() override { return m_forms; }
    const ProfileView& View() const override { return m_view; }
    [[nodiscard]] bool SitesChanged() const { return m_sites.Changed(); }
    [[nodiscard]] bool FormsChanged() const { return m_forms.Changed(); }

private:
    const ProfileView& m_view;
    TrackedIni m_sites;
    TrackedIni m_forms;
};

std::mutex g_mutex; // one transaction at a time in the process; the file locks order the processes
std::map<std::string, ParsedFile> g_parsed;

// The file as it is now on disk, from the parsed copy when the file did not change since.
MemIniFile& Current(const std::string& path) {
    ParsedFile& parsed = g_parsed[path];
    const FileIdentity now = IdentityOf(path);
    if (!parsed.file || !(parsed.identity == now)) {
        parsed.file.reset(); // a parse that fails leaves nothing stale behind
        parsed.file = std::make_unique<MemIniFile>(path);
        parsed.identity = now;
    }
    return *parsed.file;
}

void Store(const std::string& path) {
    ParsedFile& parsed = g_parsed[path];
    try {
        WriteFileAtomic(path, parsed.file->ToText());
        parsed.identity = IdentityOf(path);
    } catch (...) {
        g_parsed.erase(path); // the copy holds what the file does not
        throw;
    }
}

StaleProfileError Stale(const ProfileView& profile) {
    return StaleProfileError("the profile '" + profile.name + "' was changed by Profiles since this window loaded it");
}

std::atomic<int> g_dropped{0}; // window changes dropped since the last TakeDroppedWindowChanges

// ChangeQuickForms under `profile`, and while that view is out of date under the window's profile loaded
// again (following it to a new name or not, as `renames` says). Each reload waits for the operation that made
// the view stale, so a round is only repeated after another operation of Profiles. Raises StaleProfileError
// when the change cannot be made under a current view.
void ChangeOrReload(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change,
                    ProfileRenames renames) {
    ProfileView view = profile;
    for (;;) {
        try {
            ChangeQuickForms(view, change);
            return;
        } catch (const StaleProfileError&) {
            view = ReloadWindowProfile(view.name, renames);
        }
    }
}

} // namespace

void ChangeQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change) {
    const std::string sitesPath = SitesFileName(profile.name);
    const std::string formsPath = FormsFileName(profile.name);
    const std::lock_guard guard(g_mutex);
    const QuickFormsLock lock(profile.name);
    Transaction files(profile, Current(sitesPath), Current(formsPath));
    const auto storeChanged = [&] {
        if (!files.FormsChanged() && !files.SitesChanged())
            return;
        if (!ProfileViewIsCurrent(profile)) {
            // The parsed copies hold the change that is not written: read the files afresh next time.
            g_parsed.erase(sitesPath);
            g_parsed.erase(formsPath);
            throw Stale(profile);
        }
        if (files.FormsChanged())
            Store(formsPath);
        if (files.SitesChanged())
            Store(sitesPath);
    };
    try {
        change(files);
    } catch (...) {
        storeChanged();
        throw;
    }
    storeChanged();
}

void ChangeWindowQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change) {
    try {
        ChangeOrReload(profile, change, ProfileRenames::Follow);
    } catch (const StaleProfileError&) {
        ++g_dropped;
        throw;
    }
}

void EditWindowQuickForms(const ProfileView& profile, const std::function<void(QuickFormsFiles&)>& change) {
    const auto checked = [&](QuickFormsFiles& files) {
        // The values go under the key of the window's profile: it must be the profile of this view.
        const TProfile* window = ThreadProfile();
        if (!window || !window->FLoaded() || window->View() != files.View() || !ProfileViewIsCurrent(files.View()))
            throw Stale(files.View());
        change(files);
    };
    try {
        // The bar shows what the profile held under its name: an edit of it is not carried to another name.
        ChangeOrReload(profile, checked, ProfileRenames::Refuse);
    } catch (const StaleProfileError& stale) {
        throw StaleProfileError(std::string(stale.what()) + ": nothing was changed");
    }
}

int TakeDroppedWindowChanges() {
    return g_dropped.exchange(0);
}

void ForgetParsedQuickForms() {
    const std::lock_guard guard(g_mutex);
    g_parsed.clear();
}

} // namespace ovra
