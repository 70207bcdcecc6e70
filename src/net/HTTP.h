// HTTP.h -- one synchronous HTTP GET with libcurl, body returned as text.
// Expects curl_global_init to have run (Networking::Init does it).
#pragma once

#include <curl/curl.h>

#include <string>

class HTTP {
public:
    // The body of `url` (whatever the status), or "CURL ERROR" on any failure, time-out,
    // body past kBodyLimit or redirect past kRedirectLimit.
    std::string GET(std::string url);

    static constexpr long kConnectTimeoutMs = 3000;  // give up on a host that does not answer
    static constexpr long kTotalTimeoutMs = 5000;    // give up on a transfer that stalls
    static constexpr size_t kBodyLimit = 4096;       // longest body taken; an address is a few dozen bytes
    static constexpr long kRedirectLimit = 5;        // redirects followed (http and https only)

private:
    CURL *handle = nullptr;  // the transfer under way; cleaned up by GET itself
    int resultcode = 0;      // libcurl result of the last transfer (0 = success)
};
