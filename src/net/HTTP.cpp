// HTTP.cpp -- one blocking GET with libcurl: follow redirects, gather the body
// in memory, and turn every failure into the text "CURL ERROR".
//
// The transfer has a connect time-out and a whole-transfer time-out: the
// request runs on the main thread during the boot screen, and a silent or
// stalled server would otherwise freeze the game for as long as libcurl waits.
// The body is capped (an address is a few dozen bytes), so a server that
// answers with megabytes, or never stops, costs a few KiB and an error.
// Redirects stay on http and https and end after a few hops.
#include "net/HTTP.h"

#include <new>

namespace {

const char *const kFailureText = "CURL ERROR";

// The body gathered so far. libcurl calls WriteCallback from C: an exception
// must never leave it, so running out of memory also ends the transfer.
size_t WriteCallback(char *data, size_t size, size_t count, void *target) {
    std::string *body = static_cast<std::string *>(target);
    const size_t bytes = size * count;
    if (bytes > HTTP::kBodyLimit - body->size()) return 0;  // too long: libcurl fails the transfer
    try {
        body->append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

}  // namespace

std::string HTTP::GET(std::string url) {
    std::string result;
    handle = curl_easy_init();
    if (handle == nullptr) return kFailureText;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kRedirectLimit);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteCallback);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &result);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
    // Time-outs must not be driven by SIGALRM: the process has a second thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    resultcode = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    if (resultcode != CURLE_OK) result = kFailureText;
    return result;
}
