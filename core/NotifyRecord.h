#pragma once
// TNotifyRecord, the 520-byte record of the product's WM_COPYDATA notifications, with its codes and the
// operations of notification 1004.

#include "platform/window/WindowTypes.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ovra {

inline constexpr uintptr_t cdLanguageChanged = 1001;
inline constexpr uintptr_t cdColorsChanged = 1002;
inline constexpr uintptr_t cdProfileChanged = 1003;
inline constexpr uintptr_t cdQuickFormsChanged = 1004;

// The operation of notification 1004, carried in Code.
enum class QuickFormsOp : int32_t {
    qfRebuild = 0,
    qfRefreshSite = 1,
    qfReloadSiteForms = 2,
    qfDeleteSite = 3,
    qfDeleteForm = 4,
    qfDeleteField = 5,
    qfRenameSite = 6,
    qfRenameForm = 7,
};

// S2 of a 1003 that reports a profile locked: one character of code 0.
inline const std::string kLockedPasswordState(1, '\0');

// Packed, little-endian: Sender at 0, Code at 4, S1 at 8 and S2 at 264, each text a length byte followed by
// 255 characters; the bytes after a text's end are zero.
#pragma pack(push, 1)
struct TNotifyRecord {
    uint32_t Sender = 0;
    int32_t Code = 0;
    uint8_t S1[256] = {};
    uint8_t S2[256] = {};
};
#pragma pack(pop)
static_assert(sizeof(TNotifyRecord) == 520, "the record's size is fixed by its peers");
static_assert(std::endian::native == std::endian::little, "the record is little-endian as it stands in memory");

// A zeroed record with the fields set; texts longer than 255 characters are cut to their first 255.
[[nodiscard]] TNotifyRecord MakeNotifyRecord(HWND sender, int32_t code, std::string_view s1, std::string_view s2);
[[nodiscard]] std::string RecordText(const uint8_t (&field)[256]);

// A notification as its receiver sees it: the code and the sender's record, read in place and valid only
// during the call (S2 may hold a password: copy only what is kept, and wipe the copy).
struct TNotification {
    uintptr_t Code;
    const TNotifyRecord& Record;
};

// The notification that a received WM_COPYDATA carries, lParam being the message's own: nullopt when there is
// no copy-data block, or its record is missing or not 520 bytes. Every receiver ignores such a message, as
// any window may send one.
[[nodiscard]] std::optional<TNotification> ReadNotification(LPARAM lParam);

// True for a 1003 whose S2 is a password: neither empty nor the single character 0.
[[nodiscard]] bool CarriesPassword(const COPYDATASTRUCT& data);

} // namespace ovra
