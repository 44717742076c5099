#pragma once
// A message-box sink for tests: records every box and answers from a queue of pre-set answers (the first
// button when the queue is empty). Installed for its lifetime; the previous sink comes back afterwards.

#include "platform/ui/MessageBox.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace ovra {

class FakeMessageBoxes {
public:
    FakeMessageBoxes();
    ~FakeMessageBoxes();
    FakeMessageBoxes(const FakeMessageBoxes&) = delete;
    FakeMessageBoxes& operator=(const FakeMessageBoxes&) = delete;

    void Answer(MsgResult result);
    [[nodiscard]] std::vector<MessageBoxRequest> Shown() const;

private:
    class Sink;
    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<MessageBoxSink> m_previous;
};

} // namespace ovra
