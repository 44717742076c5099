#pragma once
// A machine-wide named mutex (the platform's CreateMutex): the first process that creates a name owns it until
// the object is destroyed or the process ends; later creators learn that it already exists.

#include <string>
#include <string_view>

namespace ovra {

class NamedMutex {
public:
    // Creates or opens the mutex `name` in <root>/run/. Throws WindowError when the lock file cannot be made.
    explicit NamedMutex(std::string_view name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // True when another process held the name already (this object then owns nothing).
    [[nodiscard]] bool AlreadyExists() const { return !m_owned; }

private:
    int m_fd = -1;
    bool m_owned = false;
};

} // namespace ovra
