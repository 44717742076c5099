#pragma once
// Per-window state: the objects that belong to one browser window (its profile, the composite-value counters
// of its page fills, and the slots of the layers above the core). The host makes a window's context current
// while it calls into the add-on for that window; outside the host every thread has a default context of its
// own, so worker threads behave like browser windows.

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace ovra {

class TProfile;

// Counters that TProfile::Getvalue sets when it hands out a composite value and that the page fill counts
// down over the following fields. Kept per window so each fill sees the values of its own calls.
struct CompositeCounters {
    std::int32_t fullNameParts = 0;
    std::int32_t phoneParts = 0;
    std::int32_t birthDateParts = 0;
    std::int32_t cardExpiresParts = 0;
};

class WindowContext {
public:
    WindowContext();
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    // The window's profile (ThreadProfile): the toolbar creates it and frees it with SetProfile(nullptr).
    [[nodiscard]] TProfile* Profile() const { return m_profile.get(); }
    void SetProfile(std::unique_ptr<TProfile> profile);

    [[nodiscard]] CompositeCounters& Counters() { return m_counters; }

    // A slot for a per-window object of a layer above the core (the toolbar form, the right-clicked
    // element...): one per type, owned by the context; null until set.
    template <class T> [[nodiscard]] T* Slot() const {
        const auto it = m_slots.find(std::type_index(typeid(T)));
        return it == m_slots.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> void SetSlot(std::unique_ptr<T> object) {
        if (object)
            m_slots[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(object));
        else
            m_slots.erase(std::type_index(typeid(T)));
    }

private:
    std::unique_ptr<TProfile> m_profile;
    CompositeCounters m_counters;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_slots;
};

// The context current on the calling thread: the one a WindowContextScope made current, else the thread's
// default context.
[[nodiscard]] WindowContext& CurrentWindowContext();

// Makes a window's context current on this thread for the guard's lifetime; scopes nest.
class WindowContextScope {
public:
    explicit WindowContextScope(WindowContext& context);
    ~WindowContextScope();
    WindowContextScope(const WindowContextScope&) = delete;
    WindowContextScope& operator=(const WindowContextScope&) = delete;

private:
    WindowContext* m_previous;
};

// The current window's profile, or null when the window (or thread) has none. In Profiles it is always null.
[[nodiscard]] inline TProfile* ThreadProfile() {
    return CurrentWindowContext().Profile();
}

// The composite-value counters of the current window.
[[nodiscard]] inline std::int32_t& FullNameParts() {
    return CurrentWindowContext().Counters().fullNameParts;
}
[[nodiscard]] inline std::int32_t& PhoneParts() {
    return CurrentWindowContext().Counters().phoneParts;
}
[[nodiscard]] inline std::int32_t& BirthDateParts() {
    return CurrentWindowContext().Counters().birthDateParts;
}
[[nodiscard]] inline std::int32_t& CardExpiresParts() {
    return CurrentWindowContext().Counters().cardExpiresParts;
}

} // namespace ovra
