// test_http.cpp -- HTTP::GET against a loopback server in each of its modes:
// the body comes back byte for byte, and every failure (nothing listening,
// a cut-off body, a server that never answers, a body too long for an
// address, a redirect too many or to another scheme) comes back as "CURL ERROR".
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "net/HTTP.h"
#include "net/Networking.h"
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
    int redirects = 1;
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
        {"body at the limit", Mode::Body, std::string(HTTP::kBodyLimit, 'x'),
         std::string(HTTP::kBodyLimit, 'x')},
        {"body past the limit", Mode::Body, std::string(HTTP::kBodyLimit + 1, 'x'), "CURL ERROR"},
        {"a megabyte body", Mode::Body, std::string(1 << 20, 'x'), "CURL ERROR"},
        {"error page past the limit", Mode::NotFound, std::string(1 << 16, 'x'), "CURL ERROR"},
        {"redirects up to the limit", Mode::Redirect, "198.51.100.3", "198.51.100.3", HTTP::kRedirectLimit},
        {"one redirect too many", Mode::Redirect, "198.51.100.4", "CURL ERROR", HTTP::kRedirectLimit + 1},
    };
    for (const ServedCase &c : cases) {
        NetHttpServer server(c.mode, c.served, c.redirects);
        ASSERT_GT(server.Port(), 0) << c.name;
        HTTP http;
        const std::string got = http.GET(server.Url("/ip"));
        // Compared whole, printed short: a failing megabyte would flood the output.
        EXPECT_TRUE(got == c.expected) << c.name << ": got \"" << LoggableBody(got) << "\", expected \""
                                       << LoggableBody(c.expected) << "\"";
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

// A redirect may only lead to http or https: the ftp address below is a
// listening socket, which must never even see a connection.
TEST_F(HttpGet, RedirectToAnotherSchemeIsNotFollowed) {
    NetHttpServer target(Mode::Silent);
    for (const std::string scheme : {"ftp", "telnet", "gopher", "dict"}) {
        NetHttpServer server(Mode::RedirectTo, scheme + "://" + target.HostPort() + "/ip");
        HTTP http;
        EXPECT_EQ(http.GET(server.Url("/ip")), "CURL ERROR") << scheme;
        EXPECT_EQ(server.Requests(), 1) << scheme;
    }
    EXPECT_EQ(target.Requests(), 0) << "a redirect left http";
}

TEST_F(HttpGet, OnlyHttpAndHttpsAreFetchedAtAll) {
    HTTP http;
    EXPECT_EQ(http.GET("file:///etc/hostname"), "CURL ERROR");
}

// Without a time-out this call would hang for as long as the server holds on.
TEST_F(HttpGet, SilentServerTimesOutAsAnError) {
    NetHttpServer server(Mode::Silent);
    HTTP http;
    EXPECT_EQ(http.GET(server.Url("/ip")), "CURL ERROR");
    EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
