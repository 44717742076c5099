/*
 * Installs a hint-window factory whose windows write every call into one shared log guarded by a
 * mutex, so a test can read the calls back in order. The constructor swaps the factory in and the
 * destructor puts the previous one back. Each window and the factory lambda hold the log through a
 * shared_ptr, so a window that outlives this object still has a log to write to. Showing replays
 * that log for one window.
 */
#include "platform/ui/FakeHintWindows.h"

#include <mutex>

namespace ovra {

class FakeHintWindows::Log {
public:
    int Add(HintEvent event) {
        std::lock_guard lock(mutex);
        // Only Created gets a new number: the first window is 1, the second 2. Every other event
        // keeps the id its window passed in.
        if (event.kind == HintEvent::Kind::Created)
            event.window = ++windows;
        events.push_back(event);
        return event.window;
    }

    mutable std::mutex mutex;
    std::vector<HintEvent> events;
    int windows = 0;
};

namespace {

class RecordingHintWindow final : public HintWindow {
public:
    explicit RecordingHintWindow(std::shared_ptr<FakeHintWindows::Log> log)
        : m_log(std::move(log)), m_id(m_log->Add({HintEvent::Kind::Created, 0, {}, {}})) {}
    ~RecordingHintWindow() override { m_log->Add({HintEvent::Kind::Destroyed, m_id, {}, {}}); }

    void SetColor(ColorValue color) override { m_log->Add({HintEvent::Kind::Colored, m_id, {}, {}, color}); }
    // Uses the same measure as the measuring window: "abc" gives {0, 0, 24, 18}.
    HintRect CalcHintRect(std::string_view text) override { return {0, 0, 6 + 6 * static_cast<int>(text.size()), 18}; }
    void ActivateHint(const HintRect& rect, std::string_view text) override {
        m_log->Add({HintEvent::Kind::Shown, m_id, rect, std::string(text)});
    }
    void ReleaseHandle() override { m_log->Add({HintEvent::Kind::Hidden, m_id, {}, {}}); }

private:
    std::shared_ptr<FakeHintWindows::Log> m_log;
    int m_id;
};

} // namespace

FakeHintWindows::FakeHintWindows() : m_log(std::make_shared<Log>()) {
    m_previous = SetHintWindowFactory([log = m_log] { return std::make_unique<RecordingHintWindow>(log); });
}

FakeHintWindows::~FakeHintWindows() {
    SetHintWindowFactory(m_previous);
}

std::vector<HintEvent> FakeHintWindows::Events() const {
    std::lock_guard lock(m_log->mutex);
    return m_log->events;
}

// Works on a copy taken under the lock. Colored and Created events leave the current text
// unchanged.
std::string FakeHintWindows::Showing(int window) const {
    std::string text;
    for (const HintEvent& event : Events()) {
        if (event.window != window)
            continue;
        if (event.kind == HintEvent::Kind::Shown)
            text = event.text;
        else if (event.kind == HintEvent::Kind::Hidden || event.kind == HintEvent::Kind::Destroyed)
            text.clear();
    }
    return text;
}

} // namespace ovra
