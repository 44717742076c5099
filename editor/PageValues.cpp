/*
 * Keeps three maps keyed by profile key (texts, phone codes and dates) behind two templates: Get
 * returns a reference to the stored value or to a default-constructed static, and Put overwrites
 * an existing key or inserts a new one.
 */
#include "editor/PageValues.h"

namespace ovra {
namespace {

template <class Map> const typename Map::mapped_type& Get(const Map& map, std::string_view key) {
    // One static per map type, so the empty text and the empty code are the same object, and an
    // unset date is a value-initialised CalendarDate.
    static const typename Map::mapped_type none{};
    const auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

template <class Map, class Value> void Put(Map& map, std::string_view key, Value&& value) {
    // The transparent comparator lets a string_view be looked up directly; a std::string key is
    // made only when inserting.
    const auto it = map.find(key);
    if (it != map.end())
        it->second = std::forward<Value>(value);
    else
        map.emplace(std::string(key), std::forward<Value>(value));
}

} // namespace

const std::string& PageValues::Text(std::string_view key) const {
    return Get(m_texts, key);
}
const std::string& PageValues::Code(std::string_view key) const {
    return Get(m_codes, key);
}
CalendarDate PageValues::Date(std::string_view key) const {
    return Get(m_dates, key);
}

void PageValues::SetText(std::string_view key, std::string_view text) {
    Put(m_texts, key, std::string(text));
}
void PageValues::SetCode(std::string_view key, std::string_view code) {
    Put(m_codes, key, std::string(code));
}
void PageValues::SetDate(std::string_view key, CalendarDate date) {
    Put(m_dates, key, date);
}

} // namespace ovra
