#pragma once
// The machine's window table, kept in the registry database so that every process can find a window, learn
// which process owns it and whether that process is still alive. Key HKEY_LOCAL_MACHINE\System\Windows holds
// one value per window, named by the handle in decimal.

#include "platform/window/WindowTypes.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ovra::detail {

struct WindowRow {
    HWND wnd = 0;
    pid_t pid = 0;
    unsigned long long startTime = 0; // of the owning process
    pid_t tid = 0;
    uid_t uid = 0;
    bool product = false; // created by one of the product's own processes
    HWND parent = 0;
    std::string className;
    std::string caption;
};

// A fresh handle, unique on the machine root (a counter kept in the registry, taken under a file lock).
[[nodiscard]] HWND AllocateHandle(const std::string& root);
void InsertRow(const WindowRow& row);
void DeleteRow(HWND wnd);
[[nodiscard]] std::optional<WindowRow> FindRow(HWND wnd);
// Every row, in the order the windows were created.
[[nodiscard]] std::vector<WindowRow> AllRows();
// Removes the rows whose owning process is gone; returns how many.
int PurgeDeadRows();

// The row's text form and back; nullopt for a malformed value.
[[nodiscard]] std::string FormatRow(const WindowRow& row);
[[nodiscard]] std::optional<WindowRow> ParseRow(HWND wnd, const std::string& text);

} // namespace ovra::detail
