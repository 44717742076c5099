/*
 * Keeps named image lists in one lazily built map behind a mutex. Every lookup returns its result
 * by value, so callers hold no reference into the map after the lock is released.
 */
#include "platform/ui/qt/ImageListRegistry.h"

#include <map>
#include <mutex>

namespace ovra {
namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string.
    std::map<std::string, ImageList, std::less<>> lists;
};

Registry& Lists() {
    static Registry registry;
    return registry;
}

} // namespace

void RegisterImageList(std::string_view name, ImageList images) {
    std::lock_guard lock(Lists().mutex);
    // operator[] creates the entry when the name is new, and otherwise replaces the stored list.
    Lists().lists[std::string(name)] = std::move(images);
}

ImageList FindImageList(std::string_view name) {
    std::lock_guard lock(Lists().mutex);
    const auto it = Lists().lists.find(name);
    return it == Lists().lists.end() ? ImageList() : it->second;
}

QPixmap ImageOf(std::string_view name, int index) {
    std::lock_guard lock(Lists().mutex);
    const auto it = Lists().lists.find(name);
    if (it == Lists().lists.end() || index < 0 || static_cast<size_t>(index) >= it->second.size())
        return {};
    return it->second[static_cast<size_t>(index)];
}

} // namespace ovra
