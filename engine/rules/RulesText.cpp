/*
 * Reads the rules text in two ways: AppendRulesText fills a RulesTable as leniently as the loader
 * does, and CheckRulesText reports each line the build refuses. Both split the text with
 * SplitRulesLines, judge key lines with IsKeyLine and KeyOf, and walk kValueKeywords, whose member
 * pointers name the RulesTable list each keyword feeds. PadToKeys keeps the value lists at least
 * as long as the key list, so a rule without a value line still gets an empty row at its index.
 */
#include "engine/rules/RulesText.h"

#include "core/ProfileFormat.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace ovra {
namespace {

struct ValueKeyword {
    std::string_view keyword;
    std::vector<std::string> RulesTable::*rows;
};

// In the loader's order: a line holding several keywords appends to each list, in this order.
constexpr ValueKeyword kValueKeywords[] = {
    {"caption=", &RulesTable::textfield},
    {"param=", &RulesTable::namefield},
    {"exclude=", &RulesTable::exclude},
};

bool IsKeyLine(std::string_view line) {
    return line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos;
}

// The text between the first "[" and the first "]"; empty when the "]" stands first.
std::string_view KeyOf(std::string_view line) {
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    // For "x[Name]", open is 1 and close is 6, giving "Name"; for "]a[", close 0 < open 2 gives an
    // empty key.
    return close < open ? std::string_view() : line.substr(open + 1, close - open - 1);
}

void PadToKeys(RulesTable& table) {
    for (const auto& value : kValueKeywords) {
        auto& rows = table.*value.rows;
        // Only grows: a list already longer because of repeated value lines is left as is, so its
        // later rows stay shifted.
        if (rows.size() < table.keys.size())
            rows.resize(table.keys.size());
    }
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

std::vector<std::string_view> SplitRulesLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one line end, while a lone CR or LF each ends a line, so "a\r\rb" gives
        // "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without an ending is kept, and a text ending in a line end adds no empty last
    // line.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

void AppendRulesText(RulesTable& table, std::string_view text) {
    const std::vector<std::string_view> lines = SplitRulesLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (IsKeyLine(line)) {
            // Checked before the key is added, so the error names the line of rule kMaxRules + 1.
            if (table.keys.size() >= kMaxRules)
                throw std::runtime_error("rules text, line " + std::to_string(n + 1) + ": more than " +
                                         std::to_string(kMaxRules) + " rules");
            // Padding before the new key gives the previous rule empty rows for the value lines it
            // lacked.
            PadToKeys(table);
            table.keys.emplace_back(KeyOf(line));
        }
        // Not an else, so a key line holding a keyword also appends a value, and one line can feed
        // several lists in this order. The value is cut at the keyword's length from the start of
        // the line, wherever the keyword stands.
        for (const auto& value : kValueKeywords)
            if (line.find(value.keyword) != std::string_view::npos)
                (table.*value.rows).emplace_back(line.substr(value.keyword.size()));
    }
    PadToKeys(table);
}

std::vector<RulesProblem> CheckRulesText(std::string_view text) {
    std::vector<RulesProblem> problems;
    const auto report = [&problems](std::size_t line, std::string message) {
        problems.push_back({line, std::move(message)});
    };

    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        report(SplitRulesLines(std::string(text.substr(0, nul)) + "x").size(),
               "NUL character: the rules would end here");

    const std::vector<std::string_view> lines = SplitRulesLines(text);
    std::size_t rules = 0;
    std::string key;
    bool seen[std::size(kValueKeywords)] = {};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::size_t number = n + 1;
        if (IsKeyLine(line)) {
            // Reported once, on the first key line past the limit, while counting goes on.
            if (++rules == kMaxRules + 1)
                report(number, "more than " + std::to_string(kMaxRules) + " rules");
            key = KeyOf(line);
            if (key.empty())
                report(number, "key line without a key between \"[\" and \"]\"");
            else if (!IsProfileValueKey(key))
                report(number, "[" + key + "] is not a profile key");
            // Each rule starts with no value line seen, so repeats are judged within one rule.
            std::fill(std::begin(seen), std::end(seen), false);
            for (const auto& value : kValueKeywords)
                if (line.find(value.keyword) != std::string_view::npos)
                    report(number, "a key line cannot hold " + Quoted(value.keyword));
            // Keywords on a key line are reported above and do not count as the rule's value
            // lines.
            continue;
        }
        for (std::size_t k = 0; k < std::size(kValueKeywords); ++k) {
            const std::string_view keyword = kValueKeywords[k].keyword;
            const std::size_t at = line.find(keyword);
            if (at == std::string_view::npos)
                continue;
            if (at != 0)
                report(number, Quoted(keyword) + " must start its line");
            else if (rules == 0)
                report(number, Quoted(keyword) + " line before the first key line");
            else if (seen[k])
                report(number, "second " + Quoted(keyword) + " line in rule [" + key + "]");
            // Set even when this line was reported, so a misplaced line still makes a later one of
            // its kind a second line.
            seen[k] = true;
        }
    }
    return problems;
}

} // namespace ovra
