// test_http.cpp -- HTTP::GET against a loopback server in each of its modes:
// the body comes back byte for byte, and every failure (nothing listening,
// a cut-off body, a server that never answers) comes back as "CURL ERROR".
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "net/HTTP.h"
#include "net_http_server.h"

namespace {

using Mode = NetHttpServer::Mode;

class HttpGet : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("no_proxy", "127.0.0.1", 1);  // a proxy from the environment must not see loopback tests
        curl_global_init(CURL_GLOBAL_ALL);
    }
    static void TearDownTestSuite() { curl_global_cleanup(); }
};

struct ServedCase {
    const char *name;
    Mode mode;
    std::string served;
    std::string expected;
};

TEST_F(HttpGet, ReturnsWhatTheServerSends) {
    const ServedCase cases[] = {
        {"short body", Mode::Body, "203.0.113.7", "203.0.113.7"},
        {"line break kept", Mode::Body, "203.0.113.7\n", "203.0.113.7\n"},
        {"binary body", Mode::Body, std::string("a\0b\xff", 4), std::string("a\0b\xff", 4)},
        {"redirect followed", Mode::Redirect, "198.51.100.2", "198.51.100.2"},
        {"404 body as is", Mode::NotFound, "no such page", "no such page"},
        {"empty 200", Mode::Empty, "", ""},
        {"cut off mid-body", Mode::PartialThenClose, "203.0", "CURL ERROR"},
    };
    for (const ServedCase &c : cases) {
        NetHttpServer server(c.mode, c.served);
        ASSERT_GT(server.Port(), 0) << c.name;
        HTTP http;
        EXPECT_EQ(http.GET(server.Url("/ip")), c.expected) << c.name;
        EXPECT_GE(server.Requests(), 1) << c.name;
    }
}

TEST_F(HttpGet, NothingListeningIsAnError) {
    HTTP http;
    const std::string url = "http://127.0.0.1:" + std::to_string(NetUnusedTcpPort()) + "/ip";
    EXPECT_EQ(http.GET(url), "CURL ERROR");
}

TEST_F(HttpGet, MalformedUrlIsAnError) {
    HTTP http;
    EXPECT_EQ(http.GET("http://[not a host/ip"), "CURL ERROR");
}

// Without a time-out this call would hang for as long as the server holds on.
TEST_F(HttpGet, SilentServerTimesOutAsAnError) {
    NetHttpServer server(Mode::Silent);
    HTTP http;
    EXPECT_EQ(http.GET(server.Url("/ip")), "CURL ERROR");
    EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
