// net_enet_client.h -- a real ENet client on 127.0.0.1 for network tests, and
// a plain UDP socket that holds a port so that nobody else can bind it.
// ENet must have been initialised (Networking::Init does it).
#pragma once

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

class NetEnetClient {
public:
    NetEnetClient();                      // an outgoing-only client host
    ~NetEnetClient();                     // drops the connection without a goodbye

    bool Connect(unsigned short port, int timeoutMs);  // true once the server accepted us
    bool Disconnect(int timeoutMs);       // graceful goodbye; true once the server acknowledged it

    NetEnetClient(const NetEnetClient &) = delete;
    NetEnetClient &operator=(const NetEnetClient &) = delete;

private:
    bool WaitFor(int eventType, int timeoutMs);

    ENetHost *host = nullptr;
    ENetPeer *peer = nullptr;
};

class NetUdpPortHolder {
public:
    explicit NetUdpPortHolder(unsigned short port);  // binds 0.0.0.0:port
    ~NetUdpPortHolder();
    bool Holding() const { return fd >= 0; }        // false when the port was already taken

private:
    int fd = -1;
};
