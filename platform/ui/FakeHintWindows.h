#pragma once
// Hint windows for tests: every window made while this object lives records what is done to it, in order.
// The previous factory comes back afterwards.

#include "platform/ui/HintWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace ovra {

struct HintEvent {
    enum class Kind { Created, Colored, Shown, Hidden, Destroyed };
    Kind kind;
    int window;           // numbered from 1 in the order the windows were made
    HintRect rect;        // Shown
    std::string text;     // Shown
    ColorValue color = 0; // Colored
};

class FakeHintWindows {
public:
    FakeHintWindows();
    ~FakeHintWindows();
    FakeHintWindows(const FakeHintWindows&) = delete;
    FakeHintWindows& operator=(const FakeHintWindows&) = delete;

    [[nodiscard]] std::vector<HintEvent> Events() const;
    // The text a window shows now; empty when it is hidden or gone.
    [[nodiscard]] std::string Showing(int window) const;

    class Log;

private:
    std::shared_ptr<Log> m_log;
    HintWindowFactory m_previous;
};

} // namespace ovra
