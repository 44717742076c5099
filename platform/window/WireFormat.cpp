/*
 * Encodes and decodes request and reply frames byte for byte in host order. A request is a 4-byte
 * length, then a fixed 36-byte header, then the data. TakeRequest takes frames off a stream buffer
 * one at a time and rejects an impossible length before waiting for the rest. A reply is always 16
 * bytes: status, pong flag and result.
 */
#include "platform/window/WireFormat.h"

#include <cstring>
#include <string.h>

namespace ovra::detail {
namespace {

// Frame: u32 size of the rest, u32 target, u32 msg, u32 flags, u64 wParam, i64 lParam, u64 data number, data.
constexpr size_t kLengthSize = 4;
constexpr size_t kHeaderSize = 4 + 4 + 4 + 8 + 8 + 8;
constexpr uint32_t kFlagProductOnly = 1;
constexpr uint32_t kFlagCopyData = 2;
constexpr uint32_t kFlagText = 4;
constexpr uint32_t kFlagPing = 8;

// Appends the value's raw bytes, so only plain numeric types fit here.
template <typename T> void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Uses memcpy rather than a cast because the buffer gives no alignment for T. The caller must
// already know that enough bytes remain.
template <typename T> T Get(const char*& in) {
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

} // namespace

std::string EncodeRequest(const WireRequest& request) {
    std::string out;
    out.reserve(kLengthSize + kHeaderSize + request.data.size());
    Put<uint32_t>(out, static_cast<uint32_t>(kHeaderSize + request.data.size()));
    Put<uint32_t>(out, request.target);
    Put<uint32_t>(out, request.msg);
    Put<uint32_t>(out, (request.productOnly ? kFlagProductOnly : 0) | (request.copyData ? kFlagCopyData : 0) |
                           (request.text ? kFlagText : 0) | (request.ping ? kFlagPing : 0));
    Put<uint64_t>(out, request.wParam);
    Put<int64_t>(out, request.lParam);
    Put<uint64_t>(out, request.dataNumber);
    out += request.data;
    return out;
}

std::optional<WireRequest> TakeRequest(std::string& buffer) {
    if (buffer.size() < kLengthSize)
        return std::nullopt;
    const char* in = buffer.data();
    const uint32_t size = Get<uint32_t>(in);
    // Example: a length of 36 is a request without data. A length below 36, or above 36 +
    // kMaxCopyData, throws at once, before any wait for the rest of the frame.
    if (size < kHeaderSize || size - kHeaderSize > kMaxCopyData)
        throw WindowError("malformed message frame of " + std::to_string(size) + " bytes");
    if (buffer.size() < kLengthSize + size)
        return std::nullopt;
    WireRequest request;
    request.target = Get<uint32_t>(in);
    request.msg = Get<uint32_t>(in);
    const uint32_t flags = Get<uint32_t>(in);
    request.productOnly = (flags & kFlagProductOnly) != 0;
    request.copyData = (flags & kFlagCopyData) != 0;
    // A frame with both flags is taken as copy data only.
    request.text = (flags & kFlagText) != 0 && !request.copyData;
    request.ping = (flags & kFlagPing) != 0;
    request.wParam = Get<uint64_t>(in);
    request.lParam = Get<int64_t>(in);
    request.dataNumber = Get<uint64_t>(in);
    request.data.assign(in, size - kHeaderSize);
    ::explicit_bzero(buffer.data(), kLengthSize + size);
    buffer.erase(0, kLengthSize + size);
    return request;
}

void WipeBytes(std::string& bytes) {
    ::explicit_bzero(bytes.data(), bytes.size());
}

std::string EncodeReply(const WireReply& reply) {
    std::string out;
    Put<uint32_t>(out, static_cast<uint32_t>(reply.status));
    Put<uint32_t>(out, reply.pong ? 1 : 0);
    Put<int64_t>(out, reply.result);
    return out;
}

WireReply DecodeReply(const char* bytes) {
    WireReply reply;
    const uint32_t status = Get<uint32_t>(bytes);
    // The status must be one of the enum's values, Delivered through Refused, before it is cast.
    if (status > static_cast<uint32_t>(SendStatus::Refused))
        throw WindowError("malformed reply with status " + std::to_string(status));
    reply.status = static_cast<SendStatus>(status);
    reply.pong = Get<uint32_t>(bytes) != 0;
    reply.result = Get<int64_t>(bytes);
    return reply;
}

} // namespace ovra::detail
