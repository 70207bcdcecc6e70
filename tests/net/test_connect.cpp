// test_connect.cpp -- Networking::Connect, the client side no screen uses yet:
// reaching a listening server, the two ways of failing (an address that is no
// address, nobody answering), and the refusals (a host already open either
// way round, no socket to make a client host from).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/Networking.h"
#include "net_capture.h"
#include "net_enet_client.h"
#include "net_http_server.h"
#include "net_service_test.h"

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

const Lines kTickRateLine{"Using Network TickRate of 10.000000"};
const Lines kDestroyedLines{"Destroyed host.", "No longer an authority.",
                            "Using Network TickRate of 33.000000"};

class NetConnect : public NetServiceTest {};

TEST_F(NetConnect, ReachesAListeningServer) {
    NetEnetServer server(Networking::kPort);
    ASSERT_TRUE(server.Listening());
    bool connected = false;
    EXPECT_EQ(NetLoggedLines([&] { connected = net.Connect("127.0.0.1"); }), kTickRateLine);
    EXPECT_TRUE(connected);
    EXPECT_FALSE(net.GetAuthority()) << "a client is no authority";
    EXPECT_EQ(NetLoggedLines([&] { net.DestroyHost(); }), kDestroyedLines)
        << "the client host is the open host";
}

// Both failures leave the client host open, as the service has no other
// place to keep it; DestroyHost closes it.
TEST_F(NetConnect, FailuresReturnFalseAndKeepTheClientHost) {
    struct Case {
        const char *address;
        Clock::duration atLeast, below;
    };
    const Case cases[] = {
        // Returns before the connect wait could have run out: it never waited.
        {"not-an-address", Clock::duration::zero(), std::chrono::milliseconds(2900)},
        // Waits its 3 s for nobody on 1945, then gives up (the ceiling only stops a hang).
        {"127.0.0.1", std::chrono::milliseconds(2900), std::chrono::seconds(60)},
    };
    for (const Case &c : cases) {
        bool connected = true;
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(NetLoggedLines([&] { connected = net.Connect(c.address); }), kTickRateLine) << c.address;
        const Clock::duration took = Clock::now() - start;
        EXPECT_FALSE(connected) << c.address;
        EXPECT_GE(took, c.atLeast) << c.address;
        EXPECT_LT(took, c.below) << c.address;
        EXPECT_FALSE(net.GetAuthority()) << c.address;
        EXPECT_EQ(NetLoggedLines([&] { net.DestroyHost(); }), kDestroyedLines) << c.address;
    }
}

TEST_F(NetConnect, WhileHostingClosesNothing) {
    NetLoggedLines([&] { net.Host(); });
    ASSERT_TRUE(net.GetAuthority());
    bool connected = true;
    EXPECT_TRUE(NetLoggedLines([&] { connected = net.Connect("127.0.0.1"); }).empty());
    EXPECT_FALSE(connected);
    EXPECT_TRUE(net.GetAuthority());
    EXPECT_FALSE(NetUdpPortHolder(Networking::kPort).Holding()) << "the versus host still holds the port";
}

// The reverse: the lobby opening while a client host is left open fails
// like a taken port, and the client host stays as it was.
TEST_F(NetConnect, HostingWhileAClientHostIsOpenReplacesNothing) {
    NetLoggedLines([&] { net.Connect("not-an-address"); });
    EXPECT_EQ(NetLoggedLines([&] { net.Host(); }),
              (Lines{"Using Network TickRate of 10.000000", "FAILED TO CREATE HOST!!!"}));
    EXPECT_FALSE(net.GetAuthority());
    EXPECT_TRUE(NetUdpPortHolder(Networking::kPort).Holding()) << "no versus host was opened";
    EXPECT_EQ(NetLoggedLines([&] { net.DestroyHost(); }), kDestroyedLines) << "the client host is still open";
}

// With every file descriptor taken no client host can be made: Connect must
// stop there, never reach the server, and leave no host behind.
TEST_F(NetConnect, NoClientHostMeansNoConnection) {
    NetEnetServer server(Networking::kPort);
    ASSERT_TRUE(server.Listening());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    bool connected = true;
    // The capture opens its own file first, so it still works inside. Inside,
    // nothing but the call itself: with no descriptor left even a sanitizer's
    // checks of the test's own objects can fail.
    Networking &service = Networking::getInstance();
    const Lines lines = NetLoggedLines([&] {
        rlimit low = saved;
        low.rlim_cur = 256;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
        std::vector<FILE *> hogs;
        for (FILE *f; (f = std::fopen("/dev/null", "r")) != nullptr;) hogs.push_back(f);
        connected = service.Connect("127.0.0.1");
        for (FILE *f : hogs) std::fclose(f);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    });

    EXPECT_EQ(lines, kTickRateLine);
    EXPECT_FALSE(connected);
    EXPECT_TRUE(NetLoggedLines([&] { net.DestroyHost(); }).empty()) << "no host was left open";
    EXPECT_EQ(server.Connects(), 0);
}

}  // namespace
