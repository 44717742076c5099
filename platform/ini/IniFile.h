#pragma once
// INI files in the two forms the system uses. Section and key names match without case; lines end in CR LF;
// a key's value is everything after the first "=" of its line. Every write replaces the file atomically under
// a lock file, so a crash or a second process never leaves a torn or half-merged file.
//
// Text from web pages must not be able to create or change another entry, so on write a line break (CR, LF)
// anywhere, and in a name also "]" and "=" (and a leading "[", also after blanks, or ";"), are written as
// %0D %0A %5D %3D %5B %3B; a "%" that would read back as one of these escapes is written as %25. Reads
// restore them. Other text is stored as it is.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovra {

using IniPairs = std::vector<std::pair<std::string, std::string>>;

// Read interface shared by both forms.
class CustomIniFile {
public:
    virtual ~CustomIniFile() = default;
    [[nodiscard]] const std::string& FileName() const { return m_fileName; }

    // The value, or `def` when the section or key is missing.
    [[nodiscard]] virtual std::string ReadString(std::string_view section, std::string_view key,
                                                 std::string_view def) const = 0;
    // Section names, key names of one section, and key/value rows of one section, in file order.
    [[nodiscard]] virtual std::vector<std::string> ReadSections() const = 0;
    [[nodiscard]] virtual std::vector<std::string> ReadSection(std::string_view section) const = 0;
    [[nodiscard]] virtual IniPairs ReadSectionValues(std::string_view section) const = 0;

    virtual void WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual void EraseSection(std::string_view section) = 0;
    virtual void DeleteKey(std::string_view section, std::string_view key) = 0;

    // The platform's conversions: an integer that does not parse gives `def`; a Boolean is "0" or not.
    [[nodiscard]] int ReadInteger(std::string_view section, std::string_view key, int def) const;
    [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    [[nodiscard]] bool SectionExists(std::string_view section) const;
    [[nodiscard]] bool ValueExists(std::string_view section, std::string_view key) const;

protected:
    explicit CustomIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}

private:
    std::string m_fileName;
};

// Write-through: every call reads or updates the file at once. An existing key keeps its line, a new key goes
// at the end of its section, a new section at the end of the file. A missing file reads as empty; a write
// creates it. Writes throw std::runtime_error naming the file when it cannot be written.
class IniFile final : public CustomIniFile {
public:
    explicit IniFile(std::string fileName);
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override;
    std::vector<std::string> ReadSections() const override;
    std::vector<std::string> ReadSection(std::string_view section) const override;
    IniPairs ReadSectionValues(std::string_view section) const override;
    void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    void EraseSection(std::string_view section) override;
    void DeleteKey(std::string_view section, std::string_view key) override;
};

// In memory: read whole when created, looked up and changed in memory, written whole by UpdateFile.
class MemIniFile final : public CustomIniFile {
public:
    // Reads the file when it exists; a missing file gives an empty object. Throws when it exists but cannot
    // be read.
    explicit MemIniFile(std::string fileName);
    // Parses text in the file format, for resources and tests.
    static MemIniFile FromText(std::string fileName, std::string_view text);

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override;
    std::vector<std::string> ReadSections() const override;
    std::vector<std::string> ReadSection(std::string_view section) const override;
    IniPairs ReadSectionValues(std::string_view section) const override;
    void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    void EraseSection(std::string_view section) override;
    void DeleteKey(std::string_view section, std::string_view key) override;

    void Clear();
    // The whole content in the file format.
    [[nodiscard]] std::string ToText() const;
    // Writes the whole content to FileName() atomically; throws naming the file on failure.
    void UpdateFile() const;
    // Reads the file under its lock, lets `change` alter that fresh copy and writes it back before the lock
    // is released. A writer that read the file earlier uses this for its few changes, so that what other
    // windows or processes wrote in the meantime is kept. Throws naming the file on failure.
    static void Modify(const std::string& fileName, const std::function<void(MemIniFile&)>& change);

    MemIniFile(MemIniFile&&) noexcept;
    MemIniFile& operator=(MemIniFile&&) noexcept;
    ~MemIniFile() override;

private:
    struct Impl; // sections in order with case-insensitive indexes, so lookups stay fast in large files
    MemIniFile(std::string fileName, std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace ovra
