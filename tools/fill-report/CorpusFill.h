#pragma once
// Filling one corpus page from a profile whose values name their keys, and telling for each expected row
// which key its field received.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ovra::report {

// One row of an expected-keys file: the field's name (or id) and the key it should get, "-" for none.
struct ExpectedRow {
    std::string field;
    std::string key;
};

enum class Outcome {
    Expected,
    Fair, // another key that serves the field as well (see IsFairAnswer)
    OtherKey,
    Empty,
    Nameless, // the field has no name attribute: the page fill never fills such a field
    Unseen,   // the page hides the field from the user (by its markup): the page fill never fills it
    Missing   // no such field on the page
};

// True when `got` serves a field labelled `expected` as well as the expected key does: a mobile number where a
// phone is asked for, a user name where the field takes a user name or an e-mail address, the first address
// line where the whole address goes into one field. The labelled corpus's notes name these.
[[nodiscard]] bool IsFairAnswer(std::string_view expected, std::string_view got);

struct RowResult {
    ExpectedRow row;
    Outcome outcome = Outcome::Empty;
    std::string gotKey; // the key the field received; empty when none
};

// The pages of a corpus (CORPUS/pages/*.html), in name order. Throws naming the folder looked for when the
// corpus has no pages folder.
[[nodiscard]] std::vector<std::filesystem::path> CorpusPages(const std::filesystem::path& corpus);

// Sets up a temporary machine root with the profile "Report" (every value names its key, phones as code
// and number) loaded as the current window's profile; removes the root when destroyed.
class ReportMachine {
public:
    ReportMachine();
    ~ReportMachine();
    ReportMachine(const ReportMachine&) = delete;
    ReportMachine& operator=(const ReportMachine&) = delete;
    // The machine root, a fresh private folder that goes with the machine.
    [[nodiscard]] const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

// The page (Windows-1252) with one option per profile key added to each selection list, shortest first, so
// that a list given a key's name as its value shows which key it was given.
[[nodiscard]] std::string WithKeyOptions(const std::string& html);

// A corpus page's text as the page model reads it. The corpora keep every page as UTF-8, whatever charset its
// markup still declares, so it is decoded as a page that a server sends as UTF-8.
[[nodiscard]] std::string CorpusPageText(std::string bytes);

// Fills the page (UTF-8 HTML) and its frames and judges each row. Rows join the page's fields by name (or id),
// the n-th row of a name the n-th field of that name among the forms that hold most of the rows' names.
[[nodiscard]] std::vector<RowResult> FillCorpusPage(const std::string& utf8Html, const std::string& pageName,
                                                    const std::vector<ExpectedRow>& rows);

} // namespace ovra::report
