/*
 * Routes input queries to one process-wide sink kept behind a mutex. FakeInputBoxes swaps in a
 * sink that records each request and answers from a queue, and restores the previous sink when it
 * is destroyed.
 */
#include "platform/ui/InputBox.h"

#include <mutex>

namespace ovra {

namespace {

std::mutex g_sinkMutex;
InputBoxSink g_sink;

} // namespace

std::optional<std::string> InputQuery(const InputBoxRequest& request) {
    InputBoxSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    // Copied out of the lock first, so a sink may install another sink while it runs.
    return sink ? sink(request) : std::nullopt;
}

InputBoxSink SetInputBoxSink(InputBoxSink sink) {
    std::lock_guard lock(g_sinkMutex);
    std::swap(g_sink, sink);
    return sink;
}

// Each piece of state lives in a shared_ptr that the sink captures by value, not through this. A
// copy of the sink therefore still finds its queue after this object is gone.
FakeInputBoxes::FakeInputBoxes()
    : m_answers(std::make_shared<std::deque<std::optional<std::string>>>()),
      m_shown(std::make_shared<std::vector<InputBoxRequest>>()),
      m_whileOpen(std::make_shared<std::function<void()>>()) {
    m_previous = SetInputBoxSink([answers = m_answers, shown = m_shown, whileOpen = m_whileOpen](
                                     const InputBoxRequest& request) -> std::optional<std::string> {
        shown->push_back(request);
        // Runs after the request is recorded and before the queue is read, so the action sees the
        // request in Shown and may still queue the answer with Answer.
        if (*whileOpen)
            (*whileOpen)();
        if (answers->empty())
            return std::nullopt;
        auto answer = std::move(answers->front());
        answers->pop_front();
        return answer;
    });
}

FakeInputBoxes::~FakeInputBoxes() {
    SetInputBoxSink(std::move(m_previous));
}

} // namespace ovra
