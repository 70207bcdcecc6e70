// Networking.h -- the process's one network service (libcurl + ENet start-up,
// external address, the one ENet host, the authority flag) and the body of
// the network thread.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

class Networking {
public:
    static Networking &getInstance();  // the one service, built on first use
    ~Networking();                     // at exit: close the host, shut ENet and curl down

    int Init();                         // start curl + ENet, log the external address; 0 = ENet is up
    void Host();                        // open the versus host on UDP 1945 (one peer): authority;
                                        // fails, logged, if the port is taken or a host is open
    void DestroyHost();                 // close the open host, if any; authority false
    void Frame();                       // service the host until it was quiet for 1 s or handled
                                        // kEventsPerFrame events (network thread)
    bool GetAuthority();                // true while this process holds an open server host
    bool Connect(std::string address);  // connect to a dotted IPv4 address on 1945; true once connected

    static constexpr unsigned short kPort = 1945;  // the versus host's UDP port

    // The lobby exchanges nothing but ENet's own handshake and upkeep, so a
    // host takes no more from a peer than that needs (ENet's defaults are 32 MiB each).
    static constexpr unsigned kPacketLimit = 1024;       // largest packet a peer may send
    static constexpr unsigned kWaitingDataLimit = 8192;  // bytes a peer may have queued or in reassembly
    static constexpr int kEventsPerFrame = 32;           // events one Frame handles before it yields
    static constexpr int kJoinsLoggedPerMinute = 10;     // "Player connected!" lines per minute, at most

    Networking(const Networking &) = delete;
    Networking &operator=(const Networking &) = delete;

private:
    Networking();
    int ServiceOnce(bool *connected);  // one non-blocking service under the lock (-1 / 0 / 1 event)
    bool OpenServerHost();             // make the versus host the open one; false if taken or one is open
    void LogJoin();                    // "Player connected!", unless joins come too fast to log

    bool authority = false;        // holding an open server host
    ENetPeer *peer = nullptr;      // peer of the last Connect
    ENetHost *enethost = nullptr;  // the open host, server or client

    // Guards enethost and authority. Frame holds it only for one non-blocking
    // service call at a time, so the main thread never waits on it for long.
    std::mutex hostlock;

    // Joins logged in the current minute; the network thread's alone.
    std::chrono::steady_clock::time_point joinminute{};
    int joinslogged = 0;
    bool joinsmuted = false;  // the "not logged" note is written for this minute
};

void NetThread();  // network thread: Frame + 10 ms sleep until `quitting`

// The echo body made fit for one log line: \xNN escapes, cut at 64 bytes.
std::string LoggableBody(const std::string &body);
std::string EchoServiceURL();  // "http://<host>/ip"; host from VEXMORA_ECHO_HOST or the default
