#pragma once
// The platform's input box: one line of text asked with a title and a prompt. Like the message boxes it goes
// through an installed sink: the Qt programs install a dialog, tests a fake that answers from a queue.
// The initial and the entered text are the user's data: a character that Windows-1252 cannot write is held as
// its reference "&#N;" (PageToAnsi), as profile values hold it, and the box shows it as the character.

#include "platform/ui/NativeWindow.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ovra {

struct InputBoxRequest {
    NativeWindow* owner = nullptr;
    std::string caption; // Windows-1252, as every text here
    std::string prompt;
    std::string initial;
};

// The entered text, or nullopt when the user cancelled.
using InputBoxSink = std::function<std::optional<std::string>(const InputBoxRequest&)>;

// Asks through the installed sink; without one (a process with no UI) nobody can answer: cancelled.
[[nodiscard]] std::optional<std::string> InputQuery(const InputBoxRequest& request);

// Installs the process-wide sink and returns the previous one (empty restores "no UI").
InputBoxSink SetInputBoxSink(InputBoxSink sink);

// For tests: records every box and answers from a queue (an entry or nullopt for Cancel; Cancel when the
// queue is empty). Installed for its lifetime.
class FakeInputBoxes {
public:
    FakeInputBoxes();
    ~FakeInputBoxes();
    FakeInputBoxes(const FakeInputBoxes&) = delete;
    FakeInputBoxes& operator=(const FakeInputBoxes&) = delete;

    void Answer(std::optional<std::string> entry) { m_answers->push_back(std::move(entry)); }
    // Runs while the box is open, before it answers (what the user's window does meanwhile).
    void WhileOpen(std::function<void()> action) { *m_whileOpen = std::move(action); }
    [[nodiscard]] const std::vector<InputBoxRequest>& Shown() const { return *m_shown; }

private:
    std::shared_ptr<std::deque<std::optional<std::string>>> m_answers;
    std::shared_ptr<std::vector<InputBoxRequest>> m_shown;
    std::shared_ptr<std::function<void()>> m_whileOpen;
    InputBoxSink m_previous;
};

} // namespace ovra
