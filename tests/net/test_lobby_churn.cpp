// test_lobby_churn.cpp -- the lobby opened and closed 50 times in a row while
// the network thread services the host and a loopback ENet client keeps
// trying to join. Every round logs its lines whole and in order, the thread
// lets players in between the rounds, and it still stops when asked. Run under
// ThreadSanitizer (the tsan build) this is the race check of the host lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "net/Networking.h"
#include "net_capture.h"
#include "net_enet_client.h"
#include "net_http_server.h"
#include "net_service_test.h"
#include "net_thread.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kRounds = 50;
const char *const kJoined = "Player connected!";
const char *const kJoinsMuted = "Players keep joining: further joins this minute are not logged.";
const Lines kRoundLines{"Using Network TickRate of 10.000000", "Created a Host, and became an authority.",
                        "Destroyed host.", "No longer an authority.", "Using Network TickRate of 33.000000"};

// Joins over and over on its own thread: a short attempt, then a goodbye or
// a silent drop, whatever the state of the lobby at that moment.
class PersistentJoiner {
public:
    PersistentJoiner()
        : thread([this] {
              for (int attempt = 0; !stopping; ++attempt) {
                  NetEnetClient client;
                  if (!client.Connect(Networking::kPort, 30)) continue;
                  if (attempt % 2 == 0) client.Disconnect(20);
              }
          }) {}
    ~PersistentJoiner() {
        stopping = true;
        thread.join();
    }

private:
    std::atomic<bool> stopping{false};
    std::thread thread;
};

class LobbyChurn : public NetServiceTest {};

TEST_F(LobbyChurn, FiftyRoundsWhileAClientKeepsJoining) {
    int hosted = 0;
    int joinedLines = 0;
    {
        NetRunningThread thread;
        PersistentJoiner joiner;
        for (int round = 0; round < kRounds; ++round) {
            const Lines lines = NetLoggedLines([&] {
                net.Host();
                hosted += net.GetAuthority() ? 1 : 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(10 + 10 * (round % 5)));
                net.DestroyHost();
            });
            // The thread's lines may fall anywhere between ours, but only whole.
            Lines own;
            for (const std::string &line : lines) {
                if (line == kJoined) {
                    ++joinedLines;
                } else if (line != kJoinsMuted) {
                    own.push_back(line);
                }
            }
            EXPECT_EQ(own, kRoundLines) << "round " << round;
            EXPECT_FALSE(net.GetAuthority()) << "round " << round;
        }
        EXPECT_TRUE(thread.Stop(std::chrono::seconds(5)));
    }
    RecordProperty("players_let_in", joinedLines);
    EXPECT_EQ(hosted, kRounds) << "port 1945 busy?";
    EXPECT_GT(joinedLines, 0) << "the thread let no player in";
    EXPECT_LE(joinedLines, kRounds) << "one peer per lobby at most";
}

}  // namespace
