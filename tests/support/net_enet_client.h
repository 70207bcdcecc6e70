// net_enet_client.h -- a real ENet client on 127.0.0.1 for network tests, a
// small ENet server for the game's client side to reach, and a plain UDP
// socket that holds a port so that nobody else can bind it.
// ENet must have been initialised (Networking::Init does it).
#pragma once

#include <atomic>
#include <thread>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

class NetEnetClient {
public:
    NetEnetClient();   // an outgoing-only client host
    ~NetEnetClient();  // drops the connection without a goodbye

    bool Connect(unsigned short port, int timeoutMs);  // true once the server accepted us
    bool Disconnect(int timeoutMs);  // graceful goodbye; true once the server acknowledged it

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

class NetUdpPortHolder {
public:
    explicit NetUdpPortHolder(unsigned short port);  // binds 0.0.0.0:port
    ~NetUdpPortHolder();
    bool Holding() const { return fd >= 0; }  // false when the port was already taken

private:
    int fd = -1;
};
