/*
 * Parses INI text into a preamble and a list of sections, each keeping every raw line plus a map
 * from lower-cased key to its live line; ToText writes the lines back unchanged except those Set
 * rebuilt. Both indexes hold std::list iterators, which stay valid as other sections and lines are
 * inserted or erased.
 */
#include "platform/ini/IniDocument.h"

#include "platform/ini/IniEscape.h"
#include "platform/text/AnsiText.h"

namespace ovra::ini {
namespace {

// The section name of a header line ("[name]", blanks around allowed), or false when it is none.
bool ParseHeader(std::string_view line, std::string& name) {
    const size_t open = line.find_first_not_of(" \t");
    if (open == std::string_view::npos || line[open] != '[')
        return false;
    // Anything after the closing bracket is ignored, so "[a] ; note" names section "a"; an
    // unclosed bracket makes the line an ordinary line.
    const size_t close = line.find(']', open + 1);
    if (close == std::string_view::npos)
        return false;
    name = Unescape(line.substr(open + 1, close - open - 1));
    return true;
}

std::string EntryLine(std::string_view key, std::string_view value) {
    return EscapeName(key) + "=" + EscapeValue(value);
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    Section* current = nullptr;
    size_t start = 0;
    // A final line without a line end is still read, and a text ending in "\n" adds no empty last
    // line: "x\n\n" gives the lines "x" and "".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;

        std::string name;
        if (ParseHeader(line, name)) {
            // A repeated header joins the section found first; its own header text is not kept, so
            // ToText drops it.
            current = doc.FindSection(name);
            if (!current)
                current = &doc.AddSection(std::move(name), std::string(line));
        } else if (current) {
            AddLine(*current, std::string(line));
        } else {
            // Lines before any header stay in the preamble as text only and never become entries.
            doc.m_preamble.emplace_back(line);
        }
    }
    return doc;
}

void IniDocument::AddLine(Section& section, std::string raw) {
    Line line;
    const size_t eq = raw.find('=');
    // An empty line has no "=", so front() is reached only on a non-empty line; a line starting
    // with ";" is a comment even when it holds "=".
    if (eq != std::string::npos && raw.front() != ';') {
        line.key = Unescape(std::string_view(raw).substr(0, eq));
        line.value = Unescape(std::string_view(raw).substr(eq + 1));
        line.lowerKey = AnsiLowerCase(line.key);
        line.keyLine = true;
        // Only a key's first line in the section becomes the entry that lookups see; later ones
        // stay as text.
        line.entry = !section.keys.contains(line.lowerKey);
    }
    line.raw = std::move(raw);
    const auto it = section.lines.insert(section.lines.end(), std::move(line));
    if (it->entry)
        section.keys.emplace(it->lowerKey, it);
}

std::string IniDocument::ToText() const {
    std::string out;
    auto add = [&out](const std::string& line) {
        out += line;
        out += "\r\n";
    };
    for (const std::string& line : m_preamble)
        add(line);
    for (const Section& section : m_sections) {
        add(section.header);
        for (const Line& line : section.lines)
            add(line.raw);
    }
    return out;
}

IniDocument::Section* IniDocument::FindSection(std::string_view section) {
    const auto it = m_index.find(AnsiLowerCase(section));
    return it == m_index.end() ? nullptr : &*it->second;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view section) const {
    return const_cast<IniDocument*>(this)->FindSection(section);
}

IniDocument::Section& IniDocument::AddSection(std::string name, std::string header) {
    // New sections go at the end of the file; the index key is the lower-cased name, so "Main" and
    // "MAIN" are one section.
    const auto it = m_sections.insert(m_sections.end(), Section{std::move(name), std::move(header), {}, {}});
    m_index.emplace(AnsiLowerCase(it->name), it);
    return *it;
}

const std::string* IniDocument::Find(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keys.find(AnsiLowerCase(key));
    return it == s->keys.end() ? nullptr : &it->second->value;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const Section& section : m_sections)
        names.push_back(section.name);
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    // Only live entries are listed, in file order, with the case of each key's first line.
    if (const Section* s = FindSection(section))
        for (const Line& line : s->lines)
            if (line.entry)
                names.push_back(line.key);
    return names;
}

IniPairs IniDocument::Pairs(std::string_view section) const {
    IniPairs pairs;
    if (const Section* s = FindSection(section))
        for (const Line& line : s->lines)
            if (line.entry)
                pairs.emplace_back(line.key, line.value);
    return pairs;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = FindSection(section);
    if (!s)
        s = &AddSection(std::string(section), "[" + EscapeName(section) + "]");
    if (const auto it = s->keys.find(AnsiLowerCase(key)); it != s->keys.end()) {
        // An existing key keeps its line and the case of its name.
        it->second->value = std::string(value);
        it->second->raw = EntryLine(it->second->key, value);
        return;
    }
    // A new key goes at the end of the section, before the blank lines that part it from the next one.
    auto pos = s->lines.end();
    // For the lines "a=1", "" and " " the search stops after "a=1" and the new entry goes right
    // behind it; in a section of only blank lines it goes first.
    while (pos != s->lines.begin() && IsBlank(std::prev(pos)->raw))
        --pos;
    Line line{EntryLine(key, value), true, true, AnsiLowerCase(key), std::string(key), std::string(value)};
    const auto it = s->lines.insert(pos, std::move(line));
    s->keys.emplace(it->lowerKey, it);
}

bool IniDocument::EraseSection(std::string_view section) {
    const auto it = m_index.find(AnsiLowerCase(section));
    if (it == m_index.end())
        return false;
    m_sections.erase(it->second);
    m_index.erase(it);
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    Section* s = FindSection(section);
    if (!s)
        return false;
    const std::string lowerKey = AnsiLowerCase(key);
    // Erasing from the map first tells whether the key was live; a key with no live line has
    // nothing to delete.
    if (!s->keys.erase(lowerKey))
        return false;
    // Ignored later lines of the same key go too, so none of them comes to life on the next read.
    s->lines.remove_if([&](const Line& line) { return line.keyLine && line.lowerKey == lowerKey; });
    return true;
}

void IniDocument::Clear() {
    m_preamble.clear();
    m_sections.clear();
    m_index.clear();
}

} // namespace ovra::ini
