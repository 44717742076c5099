#pragma once
// The field-matching rules text (`RulesText`): how the loader reads it, and the stricter checks that the
// build applies to the rules file before it is enciphered into the library.
//
// A rule is a key line «[FirstName]» followed by up to one "caption=", "param=" and "exclude=" line each.
// Lines end at CR, LF or CR LF; a NUL ends the text; every other line is ignored.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// One score slot per rule: the loader refuses a text with more rules.
inline constexpr std::size_t kMaxRules = 101;

// The rows of the rule list: row i of each belongs to rule i when the text is well formed.
struct RulesTable {
    std::vector<std::string> keys;
    std::vector<std::string> textfield; // "caption=" values: label phrases, comma-separated
    std::vector<std::string> namefield; // "param=" values: field names, comma-separated
    std::vector<std::string> exclude;   // "exclude=" values: veto phrases, comma-separated
};

// The lines of the text, up to the first NUL.
[[nodiscard]] std::vector<std::string_view> SplitRulesLines(std::string_view text);

// Appends the rules of the text as the loader has always read them: a line with "[" and "]" adds a key (the
// text between the first "[" and the first "]", empty when "]" comes first) after padding the three value
// lists with empty rows to the number of keys so far; a line containing "caption=", "param=" or "exclude="
// anywhere appends its text from the keyword's length on (the keyword is meant to start the line). A second
// line of one kind in a rule shifts the rows of every later rule. The lists are padded once more at the end.
// Throws std::runtime_error naming the line when the text holds more than kMaxRules rules.
void AppendRulesText(RulesTable& table, std::string_view text);

struct RulesProblem {
    std::size_t line; // 1-based
    std::string message;
};

// What the build refuses in a rules file: more than kMaxRules rules, a key that is not a profile value key,
// a value line before the first key line or a second one of its kind in a rule, a keyword that does not start
// its line, a key line that also holds a value, a NUL character. Empty when the text is sound.
[[nodiscard]] std::vector<RulesProblem> CheckRulesText(std::string_view text);

} // namespace ovra
