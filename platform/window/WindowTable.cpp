/*
 * Keeps window rows as registry string values, one per handle. The fields are joined by '|' in the
 * order pid, start time, thread, user, product flag, parent, class name and caption. Handles come
 * from a registry counter taken under a file lock in the run folder, so processes of one root get
 * distinct handles. Reads treat registry errors as no row. Allocating and inserting turn registry
 * errors into WindowError. Rows of dead owners are removed by PurgeDeadRows.
 */
#include "platform/window/WindowTable.h"

#include "platform/fs/FileLock.h"
#include "platform/registry/Registry.h"
#include "platform/window/ProcessLiveness.h"
#include "platform/window/RunFolder.h"

#include <charconv>
#include <sstream>

namespace ovra::detail {
namespace {

constexpr const char* kTableKey = "System\\Windows";
constexpr const char* kCounterKey = "System\\WindowHandles";
constexpr const char* kCounterValue = "Next";
constexpr HWND kFirstHandle = 0x10010;

// Succeeds only when the whole text is a number that fits T. Trailing text, an empty string or an
// out-of-range value fails.
template <typename T> bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Example: for count 3 and "a|b|c|d", the fields are "a", "b" and "c|d". Text with fewer than
// count - 1 bars gives an empty vector, which ParseRow rejects by its size.
std::vector<std::string_view> SplitFields(std::string_view text, size_t count) {
    // The caption comes last and may hold "|"; so the text is cut at the first count - 1 separators only.
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count) {
        const auto bar = text.find('|');
        if (bar == std::string_view::npos)
            return {};
        fields.push_back(text.substr(0, bar));
        text.remove_prefix(bar + 1);
    }
    fields.push_back(text);
    return fields;
}

} // namespace

std::string FormatRow(const WindowRow& row) {
    std::ostringstream out;
    out << row.pid << '|' << row.startTime << '|' << row.tid << '|' << row.uid << '|' << (row.product ? 1 : 0) << '|'
        << row.parent << '|' << row.className << '|' << row.caption;
    return out.str();
}

std::optional<WindowRow> ParseRow(HWND wnd, const std::string& text) {
    const auto f = SplitFields(text, 8);
    WindowRow row;
    row.wnd = wnd;
    int product = 0;
    // The class name must not be empty. The caption may be empty.
    if (f.size() != 8 || !ParseNumber(f[0], row.pid) || !ParseNumber(f[1], row.startTime) ||
        !ParseNumber(f[2], row.tid) || !ParseNumber(f[3], row.uid) || !ParseNumber(f[4], product) ||
        !ParseNumber(f[5], row.parent) || f[6].empty())
        return std::nullopt;
    // Any product number other than 1 reads as false.
    row.product = product == 1;
    row.className = f[6];
    row.caption = f[7];
    return row;
}

HWND AllocateHandle(const std::string& root) {
    FileLock lock(RunFolder(root) + "windows");
    try {
        auto key = RegKey::Create(RootKey::LocalMachine, kCounterKey);
        if (!key)
            throw WindowError("cannot create the window handle counter");
        // A missing counter starts at the first handle.
        HWND next = key->ValueExists(kCounterValue) ? static_cast<HWND>(key->ReadInteger(kCounterValue)) : 0;
        if (next < kFirstHandle)
            next = kFirstHandle; // also after the counter wrapped around
        // Handles step by 4, and the counter is advanced before the file lock is released, so
        // concurrent callers each get a distinct handle.
        key->WriteInteger(kCounterValue, static_cast<int32_t>(next + 4));
        return next;
    } catch (const RegistryError& e) {
        throw WindowError(std::string("cannot allocate a window handle: ") + e.what());
    }
}

void InsertRow(const WindowRow& row) {
    try {
        auto key = RegKey::Create(RootKey::LocalMachine, kTableKey);
        if (!key)
            throw WindowError("cannot create the window table");
        // Writing under the handle's decimal name replaces any earlier row for that handle.
        key->WriteString(std::to_string(row.wnd), FormatRow(row));
    } catch (const RegistryError& e) {
        throw WindowError("cannot enter window " + std::to_string(row.wnd) + " into the window table: " + e.what());
    }
}

void DeleteRow(HWND wnd) {
    try {
        if (auto key = RegKey::Open(RootKey::LocalMachine, kTableKey))
            (void)key->DeleteValue(std::to_string(wnd));
    } catch (const RegistryError&) {
        // A row that cannot be removed is purged later: its owner is then gone.
    }
}

std::optional<WindowRow> FindRow(HWND wnd) {
    try {
        auto key = RegKey::Open(RootKey::LocalMachine, kTableKey);
        const std::string name = std::to_string(wnd);
        // A value of a type other than string counts as no row.
        if (!key || key->GetValueType(name) != ValueType::String)
            return std::nullopt;
        return ParseRow(wnd, key->ReadString(name));
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

std::vector<WindowRow> AllRows() {
    std::vector<WindowRow> rows;
    try {
        auto key = RegKey::Open(RootKey::LocalMachine, kTableKey);
        if (!key)
            return rows;
        // Skips names that are not decimal handles, non-string values and malformed rows. A
        // registry error ends the scan and keeps the rows read so far.
        for (const auto& name : key->GetValueNames()) {
            HWND wnd = 0;
            if (!ParseNumber(std::string_view(name), wnd) || key->GetValueType(name) != ValueType::String)
                continue;
            if (auto row = ParseRow(wnd, key->ReadString(name)))
                rows.push_back(std::move(*row));
        }
    } catch (const RegistryError&) {
    }
    return rows;
}

int PurgeDeadRows() {
    int purged = 0;
    for (const auto& row : AllRows())
        if (!ProcessAlive(row.pid, row.startTime)) {
            DeleteRow(row.wnd);
            ++purged;
        }
    return purged;
}

} // namespace ovra::detail
