// net_enet_client.h -- a real ENet client on 127.0.0.1 for network tests, a
// small ENet server for the game's client side to reach, and a plain UDP
// socket that holds a port so that nobody else can bind it.
// ENet must have been initialised (Networking::Init does it).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

class NetEnetClient {
public:
    NetEnetClient();   // an outgoing-only client host
    ~NetEnetClient();  // drops the connection without a goodbye

    bool Connect(unsigned short port, int timeoutMs);  // true once the server accepted us
    bool Disconnect(int timeoutMs);  // graceful goodbye; true once the server acknowledged it
    // Sends the `bytes` at `data` as one packet `times` over, servicing the
    // client between sends; unreliable ones larger than a datagram go as
    // unreliable fragments. `data` must outlive the client. False when not
    // connected or ENet refused a send.
    bool Send(const unsigned char *data, size_t bytes, int times, bool reliable);
    void Pump(int ms);  // services the client for `ms`, events thrown away

    NetEnetClient(const NetEnetClient &) = delete;
    NetEnetClient &operator=(const NetEnetClient &) = delete;

private:
    bool WaitFor(int eventType, int timeoutMs);

    ENetHost *host = nullptr;
    ENetPeer *peer = nullptr;
};

// A test-side ENet server on 0.0.0.0:port, serviced by its own thread, for
// the game's client side (Networking::Connect) to connect to.
class NetEnetServer {
public:
    explicit NetEnetServer(unsigned short port);
    ~NetEnetServer();  // stops the thread, closes the host
    bool Listening() const { return host != nullptr; }
    int Connects() const { return connects; }  // connect events seen so far

    NetEnetServer(const NetEnetServer &) = delete;
    NetEnetServer &operator=(const NetEnetServer &) = delete;

private:
    void Serve();

    ENetHost *host = nullptr;
    std::atomic<bool> stopping{false};
    std::atomic<int> connects{0};
    std::thread worker;
};

// Junk at a UDP port on 127.0.0.1: `count` datagrams of `bytes` bytes that
// are no ENet protocol. Returns the datagrams the socket took.
int NetSendJunkDatagrams(unsigned short port, int count, size_t bytes);

// What a hostile peer throws at an open host, the same in the tests and the
// benchmark: junk datagrams, then a client that joins and sends packets far
// past any lobby's size, then a stream of small reliable ones.
struct NetFloodPlan {
    int junkDatagrams = 20000;
    size_t junkBytes = 1200;
    int hugePackets = 2;
    size_t hugeBytes = 16u << 20;
    int smallPackets = 4000;
    size_t smallBytes = 900;
};
class NetFlood {
public:
    // Everything the flood sends is allocated and written here, so that a
    // reading of memory taken after construction sees only the host's side.
    explicit NetFlood(NetFloodPlan plan = {});
    void Run(unsigned short port);  // sends it all; takes a few seconds

    int JunkSent() const { return junkSent; }  // datagrams the socket took
    bool Joined() const { return joined; }     // the flooding client got in

private:
    NetFloodPlan plan;
    std::vector<unsigned char> payload;
    int junkSent = 0;
    bool joined = false;
};

// The flood sent from a thread of its own while this thread keeps the
// lobby's frames: `frame()`, then a 1/60 s sleep, until everything is sent.
struct NetFloodFrames {
    int frames = 0;                                   // frames kept during the flood
    std::chrono::steady_clock::duration longestCall;  // the slowest frame() call
    double seconds = 0;                               // the flood's length
};
NetFloodFrames NetFloodWhileFraming(NetFlood &flood, unsigned short port, const std::function<void()> &frame);

class NetUdpPortHolder {
public:
    explicit NetUdpPortHolder(unsigned short port);  // binds 0.0.0.0:port
    ~NetUdpPortHolder();
    bool Holding() const { return fd >= 0; }  // false when the port was already taken

private:
    int fd = -1;
};
