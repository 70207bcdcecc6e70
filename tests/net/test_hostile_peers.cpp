// test_hostile_peers.cpp -- the open versus host against peers that mean
// harm, on loopback: a flood of junk datagrams and of packets far too large
// while the main thread keeps its frames, a peer that takes the one slot and
// goes silent, and a peer that joins and leaves in a loop.
//
// The ceilings below are generous on purpose (a busy machine must not fail
// them); the real figures are measured by bench/bench_net.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "measure.h"
#include "net/Networking.h"
#include "net_capture.h"
#include "net_enet_client.h"
#include "net_service_test.h"
#include "net_thread.h"

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

const char *const kJoined = "Player connected!";
const char *const kJoinsMuted = "Players keep joining: further joins this minute are not logged.";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class HostilePeers : public NetServiceTest {
protected:
    void SetUp() override {
        NetLoggedLines([&] { net.Host(); });
        ASSERT_TRUE(net.GetAuthority()) << "port 1945 busy?";
    }
};

// The flood: 20 000 junk datagrams, two 16 MiB packets and 4 000 small
// reliable ones. The host keeps none of it: peak memory stays where it was
// (ENet's defaults would reassemble the 16 MiB packets in memory), the main
// thread's frames go on with GetAuthority answering at once, and the network
// thread yields between bounded Frames instead of spinning.
TEST_F(HostilePeers, FloodLeavesMemoryAndFramesAlone) {
    NetRunningThread thread;
    NetFlood flood;
    const long peakBefore = StatusKilobytes("VmHWM:");
    const double cpuBefore = thread.CpuSeconds();
    const NetFloodFrames kept = NetFloodWhileFraming(flood, Networking::kPort, [&] {
        EXPECT_TRUE(net.GetAuthority());  // the lobby's frames: one GetAuthority each
    });
    const double wall = kept.seconds;
    const double cpu = thread.CpuSeconds() - cpuBefore;
    const long peakAfter = StatusKilobytes("VmHWM:");
    EXPECT_TRUE(thread.Stop(std::chrono::seconds(10)));

    RecordProperty("peak_kb_before", static_cast<int>(peakBefore));
    RecordProperty("peak_kb_after", static_cast<int>(peakAfter));
    RecordProperty("thread_cpu_pct", static_cast<int>(100 * cpu / wall));
    EXPECT_GT(flood.JunkSent(), 0);
    EXPECT_TRUE(flood.Joined()) << "the flooding peer never got in";
    EXPECT_GT(kept.frames, 0);
    // A sanitizer's shadow memory and allocator inflate every reading (the
    // flooding client's own bookkeeping grew to 10 MB under ThreadSanitizer):
    // memory is judged in the plain build only.
    if (!kSanitized) {
        EXPECT_LT(peakAfter - peakBefore, 8 * 1024)
            << "peak memory grew by " << peakAfter - peakBefore << " kB";
    }
    EXPECT_LT(Seconds(kept.longestCall), 5.0) << "GetAuthority waited behind the flood";
    EXPECT_LT(cpu / wall, 0.75) << "the network thread used " << 100 * cpu / wall << "% of a core over "
                                << wall << " s";
}

// A peer that joins and then says nothing holds the one slot only until
// ENet's time-out (at most 30 s): the host keeps servicing it, drops it,
// and the next player gets in.
TEST_F(HostilePeers, SilentPeerIsDroppedAndTheSlotFreed) {
    const Lines lines = NetLoggedLines([&] {
        NetRunningThread thread;
        NetEnetClient squatter;
        ASSERT_TRUE(squatter.Connect(Networking::kPort, 5000));
        // From here on the squatter's host is never serviced again: silence.
        bool joined = false;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(90);
        while (!joined && Clock::now() < deadline) {
            NetEnetClient attempt;
            joined = attempt.Connect(Networking::kPort, 1000);
            // Its goodbye is acknowledged only once the host took the join in.
            if (joined) {
                EXPECT_TRUE(attempt.Disconnect(5000));
            }
        }
        EXPECT_TRUE(joined) << "the silent peer still holds the slot";
        EXPECT_TRUE(thread.Stop(std::chrono::seconds(10)));
    });
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kJoined), 2);
}

// Joining and leaving in a loop: the first joins of a minute are logged,
// then one note, then nothing more until the minute is over. (Joins of
// earlier tests in this process may have used part of the minute already.)
TEST_F(HostilePeers, JoinLoopCannotFloodTheLog) {
    constexpr int kLoops = 3 * Networking::kJoinsLoggedPerMinute;
    const Clock::time_point start = Clock::now();
    int joins = 0;
    const Lines lines = NetLoggedLines([&] {
        NetRunningThread thread;
        for (int i = 0; i < kLoops; ++i) {
            NetEnetClient client;
            if (!client.Connect(Networking::kPort, 5000)) continue;
            ++joins;
            client.Disconnect(5000);
        }
        EXPECT_TRUE(thread.Stop(std::chrono::seconds(10)));
    });
    // On a machine so slow that the loop outlasted a minute, each minute may log its own.
    const int minutes = 1 + static_cast<int>(Seconds(Clock::now() - start) / 60);
    const auto joinedLines = std::count(lines.begin(), lines.end(), kJoined);
    const auto notes = std::count(lines.begin(), lines.end(), kJoinsMuted);
    EXPECT_EQ(joins, kLoops);
    EXPECT_LE(joinedLines, minutes * Networking::kJoinsLoggedPerMinute);
    EXPECT_GE(notes, 1);
    EXPECT_LE(notes, minutes);
    EXPECT_EQ(lines.size(), static_cast<size_t>(joinedLines + notes)) << "nothing else is logged";
}

}  // namespace
