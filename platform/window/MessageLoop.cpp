/*
 * Each call works on the calling thread's own port from CurrentPort: sends run on that thread
 * only.
 */
#include "platform/window/MessageLoop.h"

#include "platform/window/ThreadPort.h"

#include <poll.h>

namespace ovra {

int ProcessPendingSends() {
    return detail::CurrentPort().ServePending();
}

int WaitForSends(std::chrono::milliseconds timeout) {
    detail::ThreadPort& port = detail::CurrentPort();
    pollfd p{port.WakeFd(), POLLIN, 0};
    // A timeout or a poll error returns 0 without serving.
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
        return 0;
    return port.ServePending();
}

int ThreadWakeFd() {
    return detail::CurrentPort().WakeFd();
}

} // namespace ovra
