#pragma once
// The parsed form of an INI file, shared by both INI classes: every line is kept as it was read (comments,
// blank lines and lines without "=" too), so a rewrite changes only the entries that were written. Sections
// and keys are indexed by their lower-cased names, so lookups stay fast in files with many sections.
// Internal to platform/ini.

#include "platform/ini/IniFile.h"

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ovra::ini {

class IniDocument {
public:
    // Parses the file format; LF or CR LF line ends. A later section of the same name joins the first (its
    // header line goes on rewrite); a later line of a key already seen is ignored but kept.
    static IniDocument Parse(std::string_view text);
    // The whole content with CR LF line ends.
    [[nodiscard]] std::string ToText() const;

    [[nodiscard]] const std::string* Find(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::vector<std::string> SectionNames() const;
    [[nodiscard]] std::vector<std::string> KeyNames(std::string_view section) const;
    [[nodiscard]] IniPairs Pairs(std::string_view section) const;

    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Both return false when there was nothing to remove.
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);
    void Clear();

    IniDocument() = default;
    IniDocument(IniDocument&&) noexcept = default;
    IniDocument& operator=(IniDocument&&) noexcept = default;
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

private:
    struct Line {
        std::string raw;
        bool keyLine = false; // has a "=" and is no comment
        bool entry = false;   // a live key line: a key line whose key was not seen before in its section
        std::string lowerKey;
        std::string key;
        std::string value;
    };
    using Lines = std::list<Line>;
    struct Section {
        std::string name;
        std::string header;
        Lines lines;
        std::unordered_map<std::string, Lines::iterator> keys;
    };
    using Sections = std::list<Section>;

    Section* FindSection(std::string_view section);
    [[nodiscard]] const Section* FindSection(std::string_view section) const;
    Section& AddSection(std::string name, std::string header);
    static void AddLine(Section& section, std::string raw);

    std::vector<std::string> m_preamble; // lines before the first section
    Sections m_sections;
    std::unordered_map<std::string, Sections::iterator> m_index;
};

} // namespace ovra::ini
