/*
 * Keeps one parsed IniDocument in memory behind the pimpl. Reads and writes go to it alone; the
 * file is touched only when the object is built from it, by UpdateFile, or by Modify, which
 * rereads, changes and writes back under the file's lock.
 */
#include "platform/fs/FileLock.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/IniFile.h"

namespace ovra {

struct MemIniFile::Impl {
    ini::IniDocument doc;
};

MemIniFile::MemIniFile(std::string fileName, std::unique_ptr<Impl> impl)
    : CustomIniFile(std::move(fileName)), m_impl(std::move(impl)) {}

// A missing file leaves the empty document built by the delegated constructor.
MemIniFile::MemIniFile(std::string fileName) : MemIniFile(std::move(fileName), std::make_unique<Impl>()) {
    if (FileExists(FileName()))
        m_impl->doc = ini::IniDocument::Parse(ReadFileBytes(FileName()));
}

MemIniFile MemIniFile::FromText(std::string fileName, std::string_view text) {
    // The file name is only recorded; nothing is read from it here.
    return MemIniFile(std::move(fileName), std::make_unique<Impl>(Impl{ini::IniDocument::Parse(text)}));
}

MemIniFile::MemIniFile(MemIniFile&&) noexcept = default;
MemIniFile& MemIniFile::operator=(MemIniFile&&) noexcept = default;
MemIniFile::~MemIniFile() = default;

std::string MemIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const std::string* value = m_impl->doc.Find(section, key);
    return value ? *value : std::string(def);
}

std::vector<std::string> MemIniFile::ReadSections() const {
    return m_impl->doc.SectionNames();
}

std::vector<std::string> MemIniFile::ReadSection(std::string_view section) const {
    return m_impl->doc.KeyNames(section);
}

IniPairs MemIniFile::ReadSectionValues(std::string_view section) const {
    return m_impl->doc.Pairs(section);
}

void MemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    m_impl->doc.Set(section, key, value);
}

void MemIniFile::EraseSection(std::string_view section) {
    m_impl->doc.EraseSection(section);
}

void MemIniFile::DeleteKey(std::string_view section, std::string_view key) {
    m_impl->doc.DeleteKey(section, key);
}

void MemIniFile::Clear() {
    m_impl->doc.Clear();
}

std::string MemIniFile::ToText() const {
    return m_impl->doc.ToText();
}

void MemIniFile::UpdateFile() const {
    // The lock is taken only around the write, so whatever another process wrote since this object
    // was read is replaced by this content.
    FileLock lock(FileName());
    WriteFileAtomic(FileName(), ToText());
}

void MemIniFile::Modify(const std::string& fileName, const std::function<void(MemIniFile&)>& change) {
    FileLock lock(fileName);
    // Reading inside the lock is what keeps other writers' changes, because the copy changed here
    // is the newest one.
    MemIniFile fresh(fileName);
    change(fresh);
    WriteFileAtomic(fileName, fresh.ToText());
}

} // namespace ovra
