/*
 * Builds and reads the fixed record of the product's notifications. MakeNotifyRecord fills a
 * zeroed record through SetText, and ReadNotification checks a received copy-data block before
 * CarriesPassword looks at its S2.
 */
#include "core/NotifyRecord.h"

#include <algorithm>
#include <cstring>

namespace ovra {
namespace {

void SetText(uint8_t (&field)[256], std::string_view text) {
    // The length must fit the single length byte, so 300 characters give 255; the bytes past the
    // copy keep the record's zeros.
    const size_t length = std::min<size_t>(text.size(), 255);
    field[0] = static_cast<uint8_t>(length);
    std::memcpy(field + 1, text.data(), length);
}

} // namespace

TNotifyRecord MakeNotifyRecord(HWND sender, int32_t code, std::string_view s1, std::string_view s2) {
    TNotifyRecord record;
    record.Sender = sender;
    record.Code = code;
    SetText(record.S1, s1);
    SetText(record.S2, s2);
    return record;
}

std::string RecordText(const uint8_t (&field)[256]) {
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

static_assert(alignof(TNotifyRecord) == 1, "read in place from any byte buffer");

std::optional<TNotification> ReadNotification(LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || !data->lpData || data->cbData != sizeof(TNotifyRecord))
        return std::nullopt;
    // The record is packed (alignment 1), so it may be read where the bytes lie.
    return TNotification{data->dwData, *static_cast<const TNotifyRecord*>(data->lpData)};
}

bool CarriesPassword(const COPYDATASTRUCT& data) {
    const auto notification = ReadNotification(reinterpret_cast<LPARAM>(&data));
    if (!notification || notification->Code != cdProfileChanged)
        return false;
    const uint8_t* s2 = notification->Record.S2;
    // Length 0 is no password, and length 1 with byte 0 is kLockedPasswordState; a one-character
    // password of any other code counts.
    return s2[0] > 1 || (s2[0] == 1 && s2[1] != 0);
}

} // namespace ovra
