#include "core/NotifyRecord.h"

#include <algorithm>
#include <cstring>

namespace ovra {
namespace {

void SetText(uint8_t (&field)[256], std::string_view text) {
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

std::optional<TNotifyRecord> ReadNotifyRecord(const COPYDATASTRUCT& data) {
    if (data.cbData != sizeof(TNotifyRecord) || !data.lpData)
        return std::nullopt;
    TNotifyRecord record;
    std::memcpy(&record, data.lpData, sizeof record);
    return record;
}

bool CarriesPassword(const COPYDATASTRUCT& data) {
    if (data.dwData != cdProfileChanged || data.cbData != sizeof(TNotifyRecord) || !data.lpData)
        return false;
    const auto* s2 = static_cast<const uint8_t*>(data.lpData) + offsetof(TNotifyRecord, S2);
    return s2[0] > 1 || (s2[0] == 1 && s2[1] != 0);
}

} // namespace ovra
