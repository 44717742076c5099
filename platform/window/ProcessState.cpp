/*
 * Keeps the process's own table of windows. Create checks the class name, makes sure the listener
 * serves the current machine root, writes the shared row with InsertRow and then records the
 * handler, owning thread port and row locally under m_mutex. OwnerOf and ProcFor read the same map
 * and reach the owner through a weak pointer, so they give null once that thread's port is gone.
 * Destroy removes the local entry, then the shared row, then the window's children. Where both
 * locks are held, m_listenerMutex is taken before m_mutex.
 */
#include "platform/window/ProcessState.h"

#include "platform/fs/MachineRoot.h"
#include "platform/window/Listener.h"
#include "platform/window/ProcessLiveness.h"
#include "platform/window/ThreadPort.h"

#include <atomic>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ovra::detail {
namespace {

// Thread ports compare their own copy against this value; the fork handler adds one in the child.
std::atomic<uint64_t> g_generation{1};
ProcessState* g_state = nullptr;
std::once_flag g_once;

// An empty name, a '|' or any character below 0x20 (tab, newline) throws; for example 'Main|Win'
// is refused.
void CheckClassName(std::string_view className) {
    if (className.empty())
        throw WindowError("a window class name must not be empty");
    for (const char c : className)
        if (c == '|' || static_cast<unsigned char>(c) < 0x20)
            throw WindowError("the window class name '" + std::string(className) + "' holds a character not allowed");
}

} // namespace

ProcessState& ProcessState::Get() {
    // The first caller builds the state and registers the exit and fork hooks, once per process.
    std::call_once(g_once, [] {
        g_state = new ProcessState;               // lives as long as the process: threads may still end after main
        std::atexit([] { g_state->Shutdown(); }); // stops the I/O thread and removes the socket file
        ::pthread_atfork(nullptr, nullptr, [] {
            // Runs in the child only: the inherited descriptors are closed and the old listener is
            // released without being destroyed before the fresh state replaces it.
            g_state->AbandonAfterFork();
            g_state = new ProcessState; // the parent's state is left as it is: the child owns no windows
            // Every port made before the fork now differs in generation, so CurrentPortShared
            // makes new ones and PortHolder leaves the parent's windows alone.
            g_generation.fetch_add(1);
        });
    });
    return *g_state;
}

uint64_t ProcessState::Generation() {
    return g_generation.load();
}

void ProcessState::SetProduct(bool product) {
    std::lock_guard lock(m_mutex);
    m_product = product;
}

bool ProcessState::IsProduct() const {
    std::lock_guard lock(m_mutex);
    return m_product;
}

void ProcessState::EnsureListener(const std::string& root) {
    // Under m_listenerMutex only: the I/O thread takes m_mutex, so stopping it while holding that would block.
    if (m_listener && m_listener->Root() == root)
        return;
    {
        std::lock_guard lock(m_mutex);
        // Moving to another root is allowed only with no windows open; otherwise it throws and the
        // old listener keeps running.
        if (m_listener && !m_windows.empty())
            throw WindowError("windows under the machine root '" + m_listener->Root() + "' are still open");
    }
    m_listener.reset();
    // The callback takes m_mutex each time the listener calls it.
    m_listener = std::make_unique<Listener>(root, [this](HWND wnd) { return OwnerOf(wnd); });
}

void ProcessState::Shutdown() {
    std::lock_guard lock(m_listenerMutex);
    m_listener.reset();
}

HWND ProcessState::Create(std::string_view className, std::string_view caption, WindowProc proc, HWND parent) {
    CheckClassName(className);
    const std::string root = MachineRoot();
    // Taken before the locks; its tid goes into the row, so the calling thread owns the new
    // window.
    auto port = CurrentPortShared();
    std::lock_guard listenerLock(m_listenerMutex);
    EnsureListener(root);
    WindowRow row;
    row.wnd = AllocateHandle(root);
    row.pid = ::getpid();
    // Together with the pid this tells this process apart from a later one that reuses the id.
    row.startTime = ProcessStartTime(row.pid);
    row.tid = port->Tid();
    row.uid = ::geteuid();
    row.product = m_product;
    row.parent = parent;
    row.className = className;
    row.caption = caption;
    InsertRow(row);
    std::lock_guard lock(m_mutex);
    // The owner is held weakly: once the thread's port is released, OwnerOf and ProcFor return
    // null for this window.
    m_windows[row.wnd] = LocalWindow{std::make_shared<WindowProc>(std::move(proc)), port, row};
    return row.wnd;
}

bool ProcessState::Destroy(HWND wnd) {
    std::vector<HWND> children;
    {
        std::lock_guard lock(m_mutex);
        // Erasing first makes a repeated Destroy of the same handle return false and ends the
        // recursion at an already removed window.
        if (m_windows.erase(wnd) == 0)
            return false;
        for (const auto& [child, window] : m_windows)
            if (window.row.parent == wnd)
                children.push_back(child);
    }
    DeleteRow(wnd);
    // Children are destroyed after m_mutex is released, because each recursive call takes it
    // again; grandchildren follow depth first.
    for (const HWND child : children)
        Destroy(child);
    return true;
}

WindowProc ProcessState::ReplaceProc(HWND wnd, WindowProc proc) {
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(wnd);
    if (it == m_windows.end() || it->second.owner.lock().get() != &CurrentPort())
        return {};
    // A call running the old procedure keeps its own reference to it.
    WindowProc previous = *it->second.proc;
    it->second.proc = std::make_shared<WindowProc>(std::move(proc));
    return previous;
}

std::optional<bool> ProcessState::SetVisible(HWND wnd, bool visible) {
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(wnd);
    if (it == m_windows.end())
        return std::nullopt;
    return std::exchange(it->second.visible, visible);
}

bool ProcessState::IsVisible(HWND wnd) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(wnd);
    return it != m_windows.end() && it->second.visible;
}

void ProcessState::DestroyOwnedBy(const ThreadPort* port) {
    std::vector<HWND> owned;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [wnd, window] : m_windows) {
            auto owner = window.owner.lock();
            // A window whose owner port has already gone is collected too, whichever port is asked
            // about.
            if (!owner || owner.get() == port)
                owned.push_back(wnd);
        }
    }
    for (const HWND wnd : owned)
        Destroy(wnd);
}

std::shared_ptr<ThreadPort> ProcessState::OwnerOf(HWND wnd) {
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(wnd);
    return it == m_windows.end() ? nullptr : it->second.owner.lock();
}

std::shared_ptr<WindowProc> ProcessState::ProcFor(HWND wnd, const ThreadPort* port) {
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(wnd);
    if (it == m_windows.end() || it->second.owner.lock().get() != port)
        return nullptr;
    return it->second.proc;
}

std::optional<WindowRow> ProcessState::LocalRow(HWND wnd) {
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(wnd);
    if (it == m_windows.end())
        return std::nullopt;
    return it->second.row;
}

bool ProcessState::SetCaption(HWND wnd, std::string_view caption) {
    WindowRow row;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_windows.find(wnd);
        if (it == m_windows.end())
            return false;
        // The caption is changed locally, and the whole row is then rewritten to the shared table
        // outside m_mutex.
        it->second.row.caption = caption;
        row = it->second.row;
    }
    InsertRow(row);
    return true;
}

void ProcessState::AbandonAfterFork() {
    if (m_listener) {
        m_listener->CloseFdsAfterFork();
        (void)m_listener.release(); // its thread is not in the child; the object is left as it is
    }
}

} // namespace ovra::detail
