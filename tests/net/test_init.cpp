// test_init.cpp -- Networking::Init: its four start-up lines in order, the
// external address as the echo service sent it, success even when the
// service is unreachable, and echo bodies that must not break the log.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "net/HTTP.h"
#include "net/Networking.h"
#include "net_capture.h"
#include "net_http_server.h"

namespace {

using Lines = std::vector<std::string>;

// Built from the libcurl header the test is compiled with, so the expected line follows a libcurl
// upgrade without an edit here.
const std::string kVersionLine = std::string("LIBCURL VERSION: ") + LIBCURL_VERSION;

// Points Init at `echoHost` through the environment and returns the lines logged during the call.
// Init's own return value goes out through `result`, since the function already returns the lines.
// The variable stays set afterwards; the fixture's TearDown clears it.
Lines InitAgainst(const std::string &echoHost, int *result) {
    setenv("VEXMORA_ECHO_HOST", echoHost.c_str(), 1);
    return NetLoggedLines([&] { *result = Networking::getInstance().Init(); });
}

class NetworkingInit : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("no_proxy", "127.0.0.1", 1); }
    // Runs even when an ASSERT ends a test early, so no later test inherits the address of a
    // server that is gone.
    void TearDown() override { unsetenv("VEXMORA_ECHO_HOST"); }
};

TEST_F(NetworkingInit, LogsStartUpLinesAndTheAddressThenReturnsZero) {
    NetHttpServer server(NetHttpServer::Mode::Body, "203.0.113.7");
    // Starts at a value other than the expected 0, so the check below cannot pass unless Init's
    // result was stored.
    int result = -1;
    const Lines lines = InitAgainst(server.HostPort(), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lines,
              (Lines{"Initialized Networking.", "http via cURL", kVersionLine, "External IP: 203.0.113.7"}));
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(NetworkingInit, UnreachableServiceStillStartsEnet) {
    int result = -1;
    // Nothing listens on this port, so the fetch yields "CURL ERROR", which is logged in the
    // address's place while the result stays 0.
    const Lines lines = InitAgainst("127.0.0.1:" + std::to_string(NetUnusedTcpPort()), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lines,
              (Lines{"Initialized Networking.", "http via cURL", kVersionLine, "External IP: CURL ERROR"}));
}

TEST_F(NetworkingInit, EchoServiceFollowsRedirects) {
    NetHttpServer server(NetHttpServer::Mode::Redirect, "198.51.100.2");
    int result = -1;
    const Lines lines = InitAgainst(server.HostPort(), &result);
    // Fatal on purpose: with fewer lines, `lines[3]` would read past the end.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "External IP: 198.51.100.2");
}

// The body goes into one log line; whatever it holds, it stays one line of
// printable text and cannot forge lines of its own.
TEST_F(NetworkingInit, HostileBodiesStayOnePrintableLine) {
    struct Case {
        const char *name;
        std::string body;
        std::string logged;
    };
    // Unprintable bytes are expected as a backslash, x and two hex digits: CR LF becomes \x0d\x0a,
    // so the forged text stays on the same line. The escape case passes its length, 6, because a
    // plain literal would end at the NUL after 4 bytes. A body of exactly kBodyLimit is still
    // fetched, but only its first 64 characters are logged, then its full size.
    const Case cases[] = {
        {"trailing line break", "203.0.113.7\n", "External IP: 203.0.113.7\\x0a"},
        {"forged line", "1.2.3.4\r\nDestroyed Networking.",
         "External IP: 1.2.3.4\\x0d\\x0aDestroyed Networking."},
        {"terminal escape and NUL", std::string("\x1b[2J\0x", 6), "External IP: \\x1b[2J\\x00x"},
        {"non-ASCII bytes", "\xc3\xa9\xff", "External IP: \\xc3\\xa9\\xff"},
        {"long", std::string(HTTP::kBodyLimit, 'A'),
         "External IP: " + std::string(64, 'A') + "... (" + std::to_string(HTTP::kBodyLimit) + " bytes)"},
        {"past the fetch's limit", std::string(100000, 'A'), "External IP: CURL ERROR"},
    };
    for (const Case &c : cases) {
        NetHttpServer server(NetHttpServer::Mode::Body, c.body);
        int result = -1;
        const Lines lines = InitAgainst(server.HostPort(), &result);
        EXPECT_EQ(result, 0) << c.name;
        ASSERT_EQ(lines.size(), 4u) << c.name;
        EXPECT_EQ(lines[3], c.logged) << c.name;
    }
}

// Uses no fixture, so it has to clear the variable itself at the end.
TEST(EchoServiceUrl, DefaultOrTheEnvironmentsHost) {
    struct Case {
        const char *setting;  // nullptr: variable not set
        std::string url;
    };
    // An empty setting counts as unset, and a port given with the host is carried into the URL.
    const Case cases[] = {
        {nullptr, "http://ifconfig.me/ip"},
        {"", "http://ifconfig.me/ip"},
        {"echo.example.test", "http://echo.example.test/ip"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080/ip"},
    };
    for (const Case &c : cases) {
        if (c.setting == nullptr) {
            unsetenv("VEXMORA_ECHO_HOST");
        } else {
            setenv("VEXMORA_ECHO_HOST", c.setting, 1);
        }
        EXPECT_EQ(EchoServiceURL(), c.url) << (c.setting ? c.setting : "(unset)");
    }
    unsetenv("VEXMORA_ECHO_HOST");
}

}  // namespace
