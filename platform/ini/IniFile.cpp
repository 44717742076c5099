#include "platform/ini/IniFile.h"

#include "platform/fs/FileLock.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniDocument.h"

namespace ovra {
namespace {

using ini::IniDocument;

// The file as it is now; a missing file is empty. The file is only ever replaced whole, so a read without
// the lock sees one complete version.
IniDocument Load(const std::string& fileName) {
    return FileExists(fileName) ? IniDocument::Parse(ReadFileBytes(fileName)) : IniDocument();
}

// Reads, changes and replaces the file under its lock, so writes of two processes never overwrite each other.
template <typename Change> void Update(const std::string& fileName, Change change) {
    FileLock lock(fileName);
    IniDocument doc = Load(fileName);
    if (change(doc))
        WriteFileAtomic(fileName, doc.ToText());
}

} // namespace

IniFile::IniFile(std::string fileName) : CustomIniFile(std::move(fileName)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const IniDocument doc = Load(FileName());
    const std::string* value = doc.Find(section, key);
    return value ? *value : std::string(def);
}

std::vector<std::string> IniFile::ReadSections() const {
    return Load(FileName()).SectionNames();
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    return Load(FileName()).KeyNames(section);
}

IniPairs IniFile::ReadSectionValues(std::string_view section) const {
    return Load(FileName()).Pairs(section);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Update(FileName(), [&](IniDocument& doc) {
        doc.Set(section, key, value);
        return true;
    });
}

void IniFile::EraseSection(std::string_view section) {
    Update(FileName(), [&](IniDocument& doc) { return doc.EraseSection(section); });
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    Update(FileName(), [&](IniDocument& doc) { return doc.DeleteKey(section, key); });
}

} // namespace ovra
