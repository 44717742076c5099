#pragma once
// What one process knows of its own windows: their handlers and owning threads, whether it is a product
// process, and its listener. After fork the child starts with an empty state (it owns no windows).

#include "platform/window/WindowTable.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace ovra::detail {

class Listener;
class ThreadPort;

class ProcessState {
public:
    static ProcessState& Get();
    // Bumped in a forked child, so per-thread state made before the fork is dropped.
    static uint64_t Generation();

    void SetProduct(bool product);
    [[nodiscard]] bool IsProduct() const;

    [[nodiscard]] HWND Create(std::string_view className, std::string_view caption, WindowProc proc, HWND parent);
    bool Destroy(HWND wnd);
    void DestroyOwnedBy(const ThreadPort* port);

    // The owning thread's port of a window of this process, or null.
    [[nodiscard]] std::shared_ptr<ThreadPort> OwnerOf(HWND wnd);
    // The handler of a window that `port` owns, or null.
    [[nodiscard]] std::shared_ptr<WindowProc> ProcFor(HWND wnd, const ThreadPort* port);
    [[nodiscard]] std::optional<WindowRow> LocalRow(HWND wnd);
    bool SetCaption(HWND wnd, std::string_view caption);
    // The procedure replaced, for a window the calling thread owns; empty (and nothing changed) otherwise.
    [[nodiscard]] WindowProc ReplaceProc(HWND wnd, WindowProc proc);
    // The visibility before, for a window of this process; nullopt for any other.
    std::optional<bool> SetVisible(HWND wnd, bool visible);
    [[nodiscard]] bool IsVisible(HWND wnd) const;

    // Closes every descriptor inherited from the parent; called in a forked child only.
    void AbandonAfterFork();
    // Stops listening (at process exit).
    void Shutdown();

private:
    ProcessState() = default;
    void EnsureListener(const std::string& root);

    struct LocalWindow {
        std::shared_ptr<WindowProc> proc;
        std::weak_ptr<ThreadPort> owner;
        WindowRow row;
        bool visible = false;
    };
    mutable std::mutex m_mutex;
    std::unordered_map<HWND, LocalWindow> m_windows;
    bool m_product = false;
    std::mutex m_listenerMutex;
    std::unique_ptr<Listener> m_listener; // guarded by m_listenerMutex
};

} // namespace ovra::detail
