#pragma once
// Reading an http: or https: address with limits: the response's status and headers first, then the body
// block by block. Only http and https are spoken, redirects included; every read is bounded in size and time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ovra {

struct HttpLimits {
    std::uint64_t maxBytes = 8u * 1024 * 1024; // a longer body ends the read as a failure
    std::chrono::milliseconds timeout{30000};  // the whole exchange
    std::chrono::milliseconds connectTimeout{10000};
};

struct HttpHead {
    long status = 0;                            // 200...; 0 when no response came
    std::string contentType;                    // lower case, without parameters; empty when not given
    std::string charset;                        // lower case; empty when not given
    std::optional<std::uint64_t> contentLength; // the Content-Length header when it holds a whole number
};

struct HttpResult {
    bool complete = false; // the whole body arrived with a 2xx status within the limits
    HttpHead head;
    std::string error; // what failed, naming the address, when not complete
};

// Called once the headers are in (before the first block), and for each block of the body; returning false
// from onBlock stops the read (then not complete). The body is only delivered for a 2xx status.
using HttpHeadHandler = std::function<void(const HttpHead&)>;
using HttpBlockHandler = std::function<bool(std::string_view block)>;

// True for an address the reader speaks (http: or https:, without regard to case).
[[nodiscard]] bool IsHttpAddress(std::string_view url);

// Reads the address; never throws for network failures (they are in the result). An error a handler raises
// ends the read and is raised again to the caller. The agent name is
// "OvraScribe"; the system's proxy settings (the usual environment variables) apply.
HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const HttpHeadHandler& onHead,
                   const HttpBlockHandler& onBlock);

// The whole body as text, for pages: nullopt with `error` filled when not complete.
[[nodiscard]] std::optional<std::string> HttpGetText(const std::string& url, const HttpLimits& limits, HttpHead* head,
                                                     std::string* error);

} // namespace ovra
