/*
 * Keeps the process-wide message-box sink behind a mutex and passes each box to it. Without a
 * sink, the box is printed and answered with its first button.
 */
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace ovra {
namespace {

std::mutex g_sinkMutex;
std::shared_ptr<MessageBoxSink> g_sink;

} // namespace

MsgResult FirstButton(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgResult::Yes;
    }
    // Reached only for a value outside the four enumerators.
    return MsgResult::Ok;
}

MsgResult ShowMessageBox(const MessageBoxRequest& request) {
    // The shared_ptr copy keeps the sink alive for the whole Show, even if SetMessageBoxSink
    // replaces it meanwhile.
    std::shared_ptr<MessageBoxSink> sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    if (sink)
        return sink->Show(request);
    // Printed as "[caption] text".
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return FirstButton(request.buttons);
}

std::shared_ptr<MessageBoxSink> SetMessageBoxSink(std::shared_ptr<MessageBoxSink> sink) {
    std::lock_guard lock(g_sinkMutex);
    std::swap(g_sink, sink);
    return sink;
}

} // namespace ovra
