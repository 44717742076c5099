/*
 * Fetches an http or https address with libcurl and feeds the answer to caller handlers as it
 * arrives. HttpGet sets up one easy handle and a Transfer record, which the write callback OnData
 * reaches through the handle's user pointer. TakeData reads the response head on the first data
 * block, then enforces the byte limit and status before passing each block on. After the transfer
 * HttpGet ranks what went wrong into one error string. HttpGetText collects every block into a
 * string on top of HttpGet.
 */
#include "platform/host/HttpFetch.h"

#include "platform/text/AnsiText.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>

namespace ovra {

namespace {

// The once flag runs the library's global setup a single time even when several threads start
// transfers together.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State shared between HttpGet and the write callback for one transfer; it lives on HttpGet's
// stack for the whole perform call.
struct Transfer {
    const HttpLimits* limits;
    const HttpHeadHandler* onHead;
    const HttpBlockHandler* onBlock;
    CURL* curl;
    HttpHead head;
    bool headDelivered = false;
    bool stoppedByHandler = false;
    bool tooLarge = false;
    bool errorStatus = false;
    std::uint64_t received = 0;
    std::exception_ptr handlerError; // raised by a handler: carried past the library, raised again after it
};

// For "Text/HTML; Charset=\"UTF-8\"" this gives contentType "text/html" and charset "utf-8": the
// quote is found at 6, so substr(1, 5) is taken.
HttpHead ReadHead(CURL* curl) {
    HttpHead head;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &head.status);
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        const std::string full = AnsiLowerCase(type);
        const auto semicolon = full.find(';');
        head.contentType = Trim(full.substr(0, semicolon));
        if (semicolon != std::string::npos) {
            const auto cs = full.find("charset=", semicolon);
            if (cs != std::string::npos) {
                std::string value = Trim(full.substr(cs + 8));
                value = value.substr(0, value.find(';'));
                if (!value.empty() && value.front() == '"')
                    value = value.substr(1, value.find('"', 1) - 1);
                head.charset = Trim(value);
            }
        }
    }
    // The library answers -1 when the server sent no length, so contentLength then stays empty.
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        head.contentLength = static_cast<std::uint64_t>(length);
    return head;
}

// Returning anything other than `bytes` makes libcurl abort the transfer with a write error, which
// is how each stop below ends the read.
size_t TakeData(Transfer& t, char* data, size_t bytes) {
    if (!t.headDelivered) {
        t.head = ReadHead(t.curl);
        t.headDelivered = true;
        if (*t.onHead)
            (*t.onHead)(t.head);
        // The head handler still sees the head before an announced oversize length stops the read.
        if (t.head.contentLength && *t.head.contentLength > t.limits->maxBytes) {
            t.tooLarge = true;
            return 0;
        }
    }
    if (t.head.status < 200 || t.head.status > 299) {
        // The error page is not wanted: stop at once, so an endless one cannot hold the read until the timeout.
        t.errorStatus = true;
        return 0;
    }
    // With maxBytes 1000, 900 already received and a 200-byte block, the block is refused whole
    // and nothing of it is counted.
    if (t.received + bytes > t.limits->maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    t.received += bytes;
    if (*t.onBlock && !(*t.onBlock)(std::string_view(data, bytes))) {
        t.stoppedByHandler = true;
        return 0;
    }
    return bytes;
}

// Exceptions must not unwind through the C library, so they are stored and the transfer is ended
// by returning 0.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    try {
        return TakeData(t, data, size * count);
    } catch (...) {
        t.handlerError = std::current_exception();
        return 0;
    }
}

} // namespace

bool IsHttpAddress(std::string_view url) {
    const std::string lower = AnsiLowerCase(url.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const HttpHeadHandler& onHead,
                   const HttpBlockHandler& onBlock) {
    HttpResult result;
    if (!IsHttpAddress(url)) {
        result.error = "not an http or https address: " + url;
        return result;
    }
    GlobalInitOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "cannot start a transfer for " + url;
        return result;
    }
    // The handler pointers refer to HttpGet's own parameters, which outlive curl_easy_perform.
    Transfer t{&limits, &onHead, &onBlock, curl.get(), {}, false, false, false, false, 0, nullptr};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "OvraScribe");
#if LIBCURL_VERSION_NUM >= 0x075500
    // Redirects are held to http and https as well, not only the first request.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its timeouts, which matters when transfers run off the
    // main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    // Lets libcurl refuse an answer whose announced size is too large, reported as
    // CURLE_FILESIZE_EXCEEDED.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    const CURLcode code = curl_easy_perform(c);
    // A handler's exception goes to the caller ahead of any error result.
    if (t.handlerError)
        std::rethrow_exception(t.handlerError);
    // No data block came (an empty body or a failed transfer), so the head is read here; the
    // handler hears it only when the transfer succeeded.
    if (!t.headDelivered) {
        t.head = ReadHead(c);
        if (code == CURLE_OK && onHead)
            onHead(t.head);
    }
    result.head = t.head;
    // Oversize, then a handler stop, then a transport error, then a bad status: the first that
    // holds names the failure.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the answer from " + url + " exceeds " + std::to_string(limits.maxBytes) + " bytes";
    } else if (t.stoppedByHandler) {
        result.error = "reading " + url + " was stopped";
    } else if (code != CURLE_OK && !t.errorStatus) {
        result.error = "cannot read " + url + ": " + curl_easy_strerror(code);
    } else if (t.head.status < 200 || t.head.status > 299) {
        result.error = "the server answered " + url + " with status " + std::to_string(t.head.status);
    } else {
        result.complete = true;
    }
    return result;
}

std::optional<std::string> HttpGetText(const std::string& url, const HttpLimits& limits, HttpHead* head,
                                       std::string* error) {
    std::string body;
    const HttpResult result = HttpGet(url, limits, {}, [&body](std::string_view block) {
        body.append(block);
        return true;
    });
    // The head is handed out even when the read failed.
    if (head)
        *head = result.head;
    if (!result.complete) {
        if (error)
            *error = result.error;
        return std::nullopt;
    }
    return body;
}

} // namespace ovra
