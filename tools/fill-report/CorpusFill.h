#pragma once
// Filling one corpus page from a profile whose values name their keys, and telling for each expected row
// which key its field received.

#include <string>
#include <vector>

namespace ovra::report {

// One row of an expected-keys file: the field's name (or id) and the key it should get, "-" for none.
struct ExpectedRow {
    std::string field;
    std::string key;
};

enum class Outcome {
    Expected,
    OtherKey,
    Empty,
    Nameless, // the field has no name attribute: the page fill never fills such a field
    Missing   // no such field on the page
};

struct RowResult {
    ExpectedRow row;
    Outcome outcome = Outcome::Empty;
    std::string gotKey; // the key the field received; empty when none
};

// Sets up a temporary machine root with the profile "Report" (every value names its key, phones as code
// and number) loaded as the current window's profile; removes the root when destroyed.
class ReportMachine {
public:
    ReportMachine();
    ~ReportMachine();
    ReportMachine(const ReportMachine&) = delete;
    ReportMachine& operator=(const ReportMachine&) = delete;

private:
    std::string m_root;
};

// The page (Windows-1252) with one option per profile key added to each selection list, shortest first, so
// that a list given a key's name as its value shows which key it was given.
[[nodiscard]] std::string WithKeyOptions(const std::string& html);

// Fills the page (UTF-8 HTML) and its frames and judges each row.
[[nodiscard]] std::vector<RowResult> FillCorpusPage(const std::string& utf8Html, const std::string& pageName,
                                                    const std::vector<ExpectedRow>& rows);

} // namespace ovra::report
