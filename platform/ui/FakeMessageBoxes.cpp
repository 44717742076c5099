/*
 * Installs a sink that records each request and answers it from a queue. Both the queue and the
 * record sit behind one mutex, so Answer and Shown may run on another thread than the box. The
 * constructor installs the sink and the destructor restores the previous one.
 */
#include "platform/ui/FakeMessageBoxes.h"

namespace ovra {

class FakeMessageBoxes::Sink final : public MessageBoxSink {
public:
    MsgResult Show(const MessageBoxRequest& request) override {
        std::lock_guard lock(mutex);
        shown.push_back(request);
        // With no answer queued, a YesNoCancel box answers Yes and an OkCancel box answers Ok.
        if (answers.empty())
            return FirstButton(request.buttons);
        const MsgResult result = answers.front();
        answers.pop_front();
        return result;
    }

    mutable std::mutex mutex;
    std::deque<MsgResult> answers;
    std::vector<MessageBoxRequest> shown;
};

FakeMessageBoxes::FakeMessageBoxes() : m_sink(std::make_shared<Sink>()) {
    m_previous = SetMessageBoxSink(m_sink);
}

FakeMessageBoxes::~FakeMessageBoxes() {
    SetMessageBoxSink(m_previous);
}

void FakeMessageBoxes::Answer(MsgResult result) {
    std::lock_guard lock(m_sink->mutex);
    m_sink->answers.push_back(result);
}

std::vector<MessageBoxRequest> FakeMessageBoxes::Shown() const {
    std::lock_guard lock(m_sink->mutex);
    return m_sink->shown;
}

} // namespace ovra
