/*
 * Implements the window functions on top of this process's own window state and the machine's
 * window table. Calls on windows of this process go to ProcessState. Lookups of any window read
 * table rows and keep only those whose owner is alive. SendMessage turns its parameters into a
 * WireRequest and then does one of two things. It runs or queues the request inside this process,
 * or it finds the row through a cache and sends the request to the owning process with the stall
 * timeout. Request bytes, which may hold a secret, are wiped after a send.
 */
#include "platform/window/Window.h"

#include "platform/fs/MachineRoot.h"
#include "platform/text/AnsiText.h"
#include "platform/window/MessageParams.h"
#include "platform/window/PeerSend.h"
#include "platform/window/ProcessLiveness.h"
#include "platform/window/ProcessState.h"
#include "platform/window/ThreadPort.h"

#include <atomic>
#include <mutex>
#include <unistd.h>
#include <unordered_map>

namespace ovra {
namespace {

using namespace detail;

// Milliseconds, kept atomic so that SetSendStallTimeout may run on any thread while sends read the
// value.
std::atomic<long long> g_stallTimeoutMs{5000};

// Rows of other processes' windows, as sends found them. A row never changes what a send needs of it (owner,
// product flag) and handles are not reused, so a cached row stays right; a window destroyed since answers
// NoWindow from its process, and a process gone answers PeerGone at the connection.
class RowCache {
public:
    // Checks the cache under the lock, then reads the table without the lock, so a slow table read
    // does not block other senders. A change of machine root empties the cache. The second root
    // check keeps a row read for an old root out of the new cache. Rows owned by this process are
    // never cached.
    std::optional<WindowRow> Find(const std::string& root, HWND wnd) {
        {
            std::lock_guard lock(m_mutex);
            if (m_root != root) {
                m_rows.clear();
                m_root = root;
            }
            if (const auto it = m_rows.find(wnd); it != m_rows.end())
                return it->second;
        }
        auto row = FindRow(wnd);
        if (row && row->pid != ::getpid()) {
            std::lock_guard lock(m_mutex);
            if (m_root == root)
                m_rows.emplace(wnd, *row);
        }
        return row;
    }

private:
    std::mutex m_mutex;
    std::string m_root;
    std::unordered_map<HWND, WindowRow> m_rows;
};
RowCache g_rows;

// A row with our own pid counts only if this process's state owns the window, since a dead process
// with the same id may have left it. For other pids, the start time tells a live owner from a
// reused id.
bool RowAlive(const WindowRow& row) {
    if (row.pid == ::getpid())
        return ProcessState::Get().OwnerOf(row.wnd) != nullptr; // a row of an earlier process with our id
    return ProcessAlive(row.pid, row.startTime);
}

// Local state is asked first: it needs no table read and already knows the window is live.
std::optional<WindowRow> LiveRow(HWND wnd) {
    if (auto local = ProcessState::Get().LocalRow(wnd))
        return local;
    auto row = FindRow(wnd);
    if (row && RowAlive(*row))
        return row;
    return std::nullopt;
}

WireRequest MakeRequest(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, SendFlags flags) {
    WireRequest request;
    request.target = wnd;
    request.msg = msg;
    request.productOnly = (static_cast<uint32_t>(flags) & static_cast<uint32_t>(SendFlags::ProductOnly)) != 0;
    request.wParam = wParam;
    const ParamKind kind = LParamKind(msg);
    // For WM_COPYDATA, the block's number and bytes are copied into the request, so the receiver
    // never gets the sender's pointer. An empty block or a null data pointer sends no bytes. A
    // null lParam, and any message of another kind, takes the plain-number branch.
    if (kind == ParamKind::CopyData && lParam != 0) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        request.copyData = true;
        request.dataNumber = data->dwData;
        if (data->cbData > 0 && data->lpData)
            request.data.assign(static_cast<const char*>(data->lpData), data->cbData);
    } else if (kind == ParamKind::Text && lParam != 0) {
        request.text = true;
        // Copies the text up to its terminating NUL.
        request.data = reinterpret_cast<const char*>(lParam);
    } else {
        request.lParam = lParam;
    }
    return request;
}

// ProductOnly is checked against this process, because the target lives here too. A send to the
// calling thread's own port is dispatched at once. Any other thread gets a PendingSend posted to
// its port, and this thread waits while serving its own sends. A failed Post answers PeerGone.
SendResult SendInProcess(const std::shared_ptr<ThreadPort>& owner, WireRequest&& request) {
    if (request.productOnly && !ProcessState::Get().IsProduct())
        return {SendStatus::Refused, 0};
    if (owner.get() == &CurrentPort()) {
        const WireReply reply = Dispatch(request);
        WipeBytes(request.data);
        return {reply.status, static_cast<LRESULT>(reply.result)};
    }
    auto send = std::make_shared<PendingSend>();
    send->request = std::move(request);
    send->replyPort = CurrentPortShared();
    if (!owner->Post(send))
        return {SendStatus::PeerGone, 0};
    WaitServing(*send);
    return {send->reply.status, static_cast<LRESULT>(send->reply.result)};
}

} // namespace

const char* SendStatusName(SendStatus status) {
    switch (status) {
    case SendStatus::Delivered:
        return "delivered";
    case SendStatus::NoWindow:
        return "no such window";
    case SendStatus::PeerGone:
        return "the owning process or thread is gone";
    case SendStatus::TimedOut:
        return "the owning process stopped answering";
    case SendStatus::Refused:
        return "the receiver may not get this message";
    }
    return "unknown";
}

void SetProductProcess(bool isProduct) {
    ProcessState::Get().SetProduct(isProduct);
}
bool IsProductProcess() {
    return ProcessState::Get().IsProduct();
}

HWND CreateWindow(std::string_view className, std::string_view caption, WindowProc proc, HWND parent) {
    return ProcessState::Get().Create(className, caption, std::move(proc), parent);
}

bool DestroyWindow(HWND wnd) {
    return ProcessState::Get().Destroy(wnd);
}

HWND GetParent(HWND wnd) {
    const auto row = LiveRow(wnd);
    return row ? row->parent : 0;
}

// A handle of 0 would match every top-level row, hence the early return. Children owned by other
// processes are found too, since the whole table is scanned.
std::vector<HWND> GetChildWindows(HWND wnd) {
    std::vector<HWND> children;
    if (wnd == 0)
        return children;
    for (const auto& row : AllRows())
        if (row.parent == wnd && RowAlive(row))
            children.push_back(row.wnd);
    return children;
}

WindowProc SetWindowProc(HWND wnd, WindowProc proc) {
    return ProcessState::Get().ReplaceProc(wnd, std::move(proc));
}

LRESULT CallWindowProc(const WindowProc& proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(wnd, msg, wParam, lParam) : 0;
}

bool ShowWindow(HWND wnd, int command) {
    // Every command other than SW_HIDE shows the window.
    const bool show = command != SW_HIDE;
    const auto before = ProcessState::Get().SetVisible(wnd, show);
    if (!before)
        return false;
    // Only a real change is sent. Example: the first ShowWindow(w, SW_SHOW) on a new, hidden
    // window sends WM_SHOWWINDOW with wParam 1 and returns false.
    if (*before != show)
        (void)SendMessage(wnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    return *before;
}

bool IsWindowVisible(HWND wnd) {
    // Walks up through GetParent until 0, so any hidden ancestor makes the window count as hidden.
    // The final check makes handle 0 not visible.
    for (HWND at = wnd; at != 0; at = GetParent(at))
        if (!ProcessState::Get().IsVisible(at))
            return false;
    return wnd != 0;
}

bool IsWindow(HWND wnd) {
    return wnd != 0 && LiveRow(wnd).has_value();
}

HWND FindWindow(std::string_view className, std::optional<std::string_view> caption) {
    // AllRows is in creation order, so the oldest matching live window wins.
    for (const auto& row : AllRows())
        if (row.parent == 0 && SameText(row.className, className) && (!caption || row.caption == *caption) &&
            RowAlive(row))
            return row.wnd;
    return 0;
}

std::string GetClassName(HWND wnd) {
    const auto row = LiveRow(wnd);
    return row ? row->className : std::string();
}

std::string GetWindowText(HWND wnd) {
    const auto row = LiveRow(wnd);
    return row ? row->caption : std::string();
}

bool SetWindowText(HWND wnd, std::string_view caption) {
    return ProcessState::Get().SetCaption(wnd, caption);
}

SendResult SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, SendFlags flags) {
    // Windows of this process skip both the table and the socket.
    if (auto owner = ProcessState::Get().OwnerOf(wnd))
        return SendInProcess(owner, MakeRequest(wnd, msg, wParam, lParam, flags));
    // A notification record is the sender's memory, often with pointers in it: it stays in its process.
    if (LParamKind(msg) == ParamKind::SenderRecord)
        return {SendStatus::Refused, 0};
    WireRequest request = MakeRequest(wnd, msg, wParam, lParam, flags);
    const std::string root = MachineRoot();
    const auto row = g_rows.Find(root, wnd);
    // A row with our own pid that ProcessState did not own is left from an earlier process with
    // the same id, so it counts as no window.
    if (!row || row->pid == ::getpid())
        return {SendStatus::NoWindow, 0};
    const SendResult result = SendToProcess(root, *row, request, std::chrono::milliseconds(g_stallTimeoutMs.load()));
    WipeBytes(request.data);
    return result;
}

bool SetForegroundWindow(HWND wnd) {
    // True whenever the handler ran, whatever it answered.
    return SendMessage(wnd, WM_ACTIVATE, WA_ACTIVE, 0).Delivered();
}

void SetSendStallTimeout(std::chrono::milliseconds timeout) {
    g_stallTimeoutMs.store(timeout.count());
}

} // namespace ovra
