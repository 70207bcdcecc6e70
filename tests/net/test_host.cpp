// test_host.cpp -- the versus host on UDP 1945 and the network thread: the
// lobby's log lines and authority, a taken port, a real ENet client joining
// and leaving, and the thread stopping when the run quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "net/Networking.h"
#include "net_capture.h"
#include "net_enet_client.h"
#include "net_http_server.h"
#include "net_service_test.h"
#include "net_thread.h"

namespace {

using Lines = std::vector<std::string>;

const Lines kHostedLines{"Using Network TickRate of 10.000000", "Created a Host, and became an authority."};
const Lines kDestroyedLines{"Destroyed host.", "No longer an authority.",
                            "Using Network TickRate of 33.000000"};

class VersusHost : public NetServiceTest {};

TEST_F(VersusHost, OpensAndClosesPort1945AgainAndAgain) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(NetLoggedLines([&] { net.Host(); }), kHostedLines) << "round " << round;
        EXPECT_TRUE(net.GetAuthority());
        EXPECT_EQ(net_ticrate, 10.0f);
        EXPECT_FALSE(NetUdpPortHolder(Networking::kPort).Holding()) << "the host holds the port";

        EXPECT_EQ(NetLoggedLines([&] { net.DestroyHost(); }), kDestroyedLines) << "round " << round;
        EXPECT_FALSE(net.GetAuthority());
        EXPECT_EQ(net_ticrate, 33.0f);
        EXPECT_TRUE(NetUdpPortHolder(Networking::kPort).Holding()) << "the port is free again";
    }
}

TEST_F(VersusHost, DestroyWithoutAHostDoesNothing) {
    net_ticrate = 42.0f;
    EXPECT_TRUE(NetLoggedLines([&] { net.DestroyHost(); }).empty());
    EXPECT_EQ(net_ticrate, 42.0f);
    EXPECT_FALSE(net.GetAuthority());
}

TEST_F(VersusHost, TakenPortFailsWithoutAuthority) {
    NetUdpPortHolder holder(Networking::kPort);
    ASSERT_TRUE(holder.Holding());
    EXPECT_EQ(NetLoggedLines([&] { net.Host(); }),
              (Lines{"Using Network TickRate of 10.000000", "FAILED TO CREATE HOST!!!"}));
    EXPECT_FALSE(net.GetAuthority());
    EXPECT_TRUE(NetLoggedLines([&] { net.DestroyHost(); }).empty());
}

// Join and leave are both acknowledged by the host, which only happens while
// the network thread services it; joining logs one line, leaving none.
TEST_F(VersusHost, ClientJoiningLogsOneLineAndLeavingNone) {
    NetLoggedLines([&] { net.Host(); });
    ASSERT_TRUE(net.GetAuthority());
    const Lines lines = NetLoggedLines([&] {
        NetRunningThread thread;
        NetEnetClient client;
        EXPECT_TRUE(client.Connect(Networking::kPort, 5000));
        EXPECT_TRUE(client.Disconnect(5000));
        EXPECT_TRUE(thread.Stop(std::chrono::seconds(5)));
    });
    EXPECT_EQ(lines, Lines{"Player connected!"});
}

TEST_F(VersusHost, SecondClientFindsNoRoom) {
    NetLoggedLines([&] { net.Host(); });
    const Lines lines = NetLoggedLines([&] {
        NetRunningThread thread;
        NetEnetClient first, second;
        EXPECT_TRUE(first.Connect(Networking::kPort, 5000));
        EXPECT_FALSE(second.Connect(Networking::kPort, 300));
        EXPECT_TRUE(thread.Stop(std::chrono::seconds(5)));
    });
    EXPECT_EQ(lines, Lines{"Player connected!"});
}

// Frame waits up to a second for events; quitting ends the thread all the
// same, whatever the thread was doing. How soon is a figure of
// bench_net (BM_QuitToThreadEndWhileHosting), not of this test.
TEST_F(VersusHost, ThreadEndsWhenQuittingWhileHosting) {
    NetLoggedLines([&] { net.Host(); });
    for (int round = 0; round < 5; ++round) {
        NetRunningThread thread;
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * round));  // anywhere in Frame's quiet wait
        EXPECT_TRUE(thread.Stop(std::chrono::seconds(60))) << "round " << round;
    }
}

// Leaving the lobby while the thread services the host, with or without a
// peer in: the host goes, the lines are whole, the port is free again. What
// DestroyHost costs the main thread is measured by bench_net
// (BM_HostAndDestroyHostWhileServiced).
TEST_F(VersusHost, LeavingTheLobbyWithOrWithoutAPeer) {
    NetRunningThread thread;
    for (int round = 0; round < 4; ++round) {
        NetLoggedLines([&] { net.Host(); });
        ASSERT_TRUE(net.GetAuthority());
        NetEnetClient client;
        if (round % 2 == 1) {
            EXPECT_TRUE(client.Connect(Networking::kPort, 5000)) << "round " << round;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the thread is inside Frame by now
        EXPECT_EQ(NetLoggedLines([&] { net.DestroyHost(); }), kDestroyedLines) << "round " << round;
        EXPECT_FALSE(net.GetAuthority());
        EXPECT_TRUE(NetUdpPortHolder(Networking::kPort).Holding()) << "round " << round;
    }
    EXPECT_TRUE(thread.Stop(std::chrono::seconds(60)));
}

// The lobby closing while the thread services the host: the host goes away
// under the lock, and the thread carries on idling without it.
TEST_F(VersusHost, ClosingWhileTheThreadServicesIsSafe) {
    NetRunningThread thread;
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(NetLoggedLines([&] { net.Host(); }), kHostedLines);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(NetLoggedLines([&] { net.DestroyHost(); }), kDestroyedLines);
    }
    EXPECT_TRUE(thread.Stop(std::chrono::seconds(5)));
}

}  // namespace
