// Networking.cpp -- the network service and the network thread's body.
//
// Two threads share the one ENet host: the main thread opens and closes it
// (lobby, Connect, exit) while the network thread services it. `hostlock`
// guards `enethost` and `authority`. The network thread never sleeps with the
// lock held: Frame polls the host without waiting, lets go of the lock, and
// naps a few milliseconds between polls. So closing the lobby or quitting
// never stalls the frame loop behind a one-second service wait, and the
// thread notices `quitting` within one nap.
#include "net/Networking.h"

#include <curl/curl.h>
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/globals.h"
#include "net/HTTP.h"

namespace {

using Clock = std::chrono::steady_clock;

const char *const kDefaultEchoHost = "ifconfig.me";             // answers GET /ip with the caller's address
constexpr auto kQuietPeriod = std::chrono::milliseconds(1000);  // Frame returns after this long quiet
constexpr auto kPollNap = std::chrono::milliseconds(5);         // pause between two polls of the host
constexpr auto kThreadNap = std::chrono::milliseconds(10);      // pause between two Frames
constexpr enet_uint32 kConnectWaitMs = 3000;
constexpr size_t kLoggedBodyLimit = 64;  // an address is far shorter; the rest is not worth a log line
constexpr auto kJoinLogPeriod = std::chrono::minutes(1);

void SetTickRate(float rate) {
    net_ticrate = rate;
    logger.Log("Using Network TickRate of " + std::to_string(rate));
}

// ENet rejects a packet larger than maximumPacketSize at its first fragment,
// before it allocates anything, and stops queueing a peer's packets once
// maximumWaitingData bytes wait: a peer sending large or many packets costs
// us a few KiB, not ENet's default 32 MiB per peer.
ENetHost *CreateLobbyHost(const ENetAddress *address, size_t channels) {
    ENetHost *host = enet_host_create(address, 1, channels, 0, 0);
    if (host == nullptr) return nullptr;
    host->maximumPacketSize = Networking::kPacketLimit;
    host->maximumWaitingData = Networking::kWaitingDataLimit;
    return host;
}

}  // namespace

// The echo body comes from the network and goes into a log line. Bytes that
// are not printable ASCII are written as \xNN, so a body can neither break
// the line in two (and forge lines of its own) nor put terminal escapes on
// stdout; an overlong body is cut short and its size noted.
std::string LoggableBody(const std::string &body) {
    std::string text;
    const size_t shown = std::min(body.size(), kLoggedBodyLimit);
    for (size_t i = 0; i < shown; ++i) {
        const unsigned char byte = static_cast<unsigned char>(body[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            text += static_cast<char>(byte);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    if (shown < body.size()) text += "... (" + std::to_string(body.size()) + " bytes)";
    return text;
}

std::string EchoServiceURL() {
    const char *host = std::getenv("VEXMORA_ECHO_HOST");
    if (host == nullptr || *host == '\0') host = kDefaultEchoHost;
    return std::string("http://") + host + "/ip";
}

Networking &Networking::getInstance() {
    static Networking instance;
    return instance;
}

Networking::Networking() = default;

// Runs at exit, after the shell has stopped the network thread.
Networking::~Networking() {
    bool closed = false;
    {
        std::lock_guard<std::mutex> guard(hostlock);
        if (enethost != nullptr) {
            enet_host_destroy(enethost);
            enethost = nullptr;
            peer = nullptr;
            closed = true;
        }
    }
    if (closed) logger.Log("Destroyed host.");
    enet_deinitialize();
    curl_global_cleanup();
    logger.Log("Destroyed Networking.");
}

int Networking::Init() {
    logger.Log("Initialized Networking.");
    curl_global_init(CURL_GLOBAL_ALL);
    logger.Log("http via cURL");
    logger.Log(std::string("LIBCURL VERSION: ") + LIBCURL_VERSION);
    {
        HTTP http;
        logger.Log("External IP: " + LoggableBody(http.GET(EchoServiceURL())));
    }
    return enet_initialize();
}

void Networking::Host() {
    SetTickRate(10.0f);
    if (!OpenServerHost()) {
        logger.Log("FAILED TO CREATE HOST!!!");
        return;
    }
    logger.Log("Created a Host, and became an authority.");
}

// Under the lock, so that the network thread never sees a half-made host.
// A host that is already open (a client host left by Connect) is never
// replaced: the lobby always closes its own before opening another, and
// replacing it would lose the old host for good.
bool Networking::OpenServerHost() {
    std::lock_guard<std::mutex> guard(hostlock);
    if (enethost != nullptr) return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = kPort;
    enethost = CreateLobbyHost(&address, 1);
    if (enethost == nullptr) return false;
    authority = true;
    return true;
}

void Networking::DestroyHost() {
    {
        std::lock_guard<std::mutex> guard(hostlock);
        if (enethost == nullptr) return;
        enet_host_destroy(enethost);
        authority = false;
        enethost = nullptr;
        peer = nullptr;
    }
    logger.Log("Destroyed host.");
    logger.Log("No longer an authority.");
    SetTickRate(33.0f);
}

// Drains ready events and returns once the host has been quiet for a
// second, after kEventsPerFrame events (so a peer that never stops sending
// gets the thread's 10 ms nap between Frames, not a spinning core), when
// there is no host (any more), on a service failure, or when the run is
// quitting. A silent peer is dropped by ENet itself after its time-out, which
// only needs the host to be serviced.
void Networking::Frame() {
    Clock::time_point lastEvent = Clock::now();
    int events = 0;
    while (!quitting) {
        bool connected = false;
        const int served = ServiceOnce(&connected);
        if (served < 0) return;
        if (connected) LogJoin();
        if (served > 0) {
            if (++events >= kEventsPerFrame) return;
            lastEvent = Clock::now();
            continue;
        }
        if (Clock::now() - lastEvent >= kQuietPeriod) return;
        std::this_thread::sleep_for(kPollNap);
    }
}

// A peer that joins and leaves in a loop would otherwise add a line per
// join for as long as it likes. The first joins of each minute are logged;
// past that one note says that joins go unlogged until the minute is over.
void Networking::LogJoin() {
    const Clock::time_point now = Clock::now();
    if (now - joinminute >= kJoinLogPeriod) {
        joinminute = now;
        joinslogged = 0;
        joinsmuted = false;
    }
    if (joinslogged < kJoinsLoggedPerMinute) {
        ++joinslogged;
        logger.Log("Player connected!");
    } else if (!joinsmuted) {
        joinsmuted = true;
        logger.Log("Players keep joining: further joins this minute are not logged.");
    }
}

// One non-blocking service of the host under the lock: -1 when there is no
// host or the call failed, 0 when nothing happened, 1 when an event was
// handled (`connected` tells whether it was a new peer).
int Networking::ServiceOnce(bool *connected) {
    std::lock_guard<std::mutex> guard(hostlock);
    if (enethost == nullptr) return -1;
    ENetEvent event;
    const int result = enet_host_service(enethost, &event, 0);
    if (result <= 0) return result < 0 ? -1 : 0;
    if (event.type == ENET_EVENT_TYPE_CONNECT) *connected = true;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    return 1;
}

bool Networking::GetAuthority() {
    std::lock_guard<std::mutex> guard(hostlock);
    return authority;
}

// Holds the lock for the whole wait: the network thread must not service the
// new client host meanwhile, or it would take the connect event itself.
bool Networking::Connect(std::string address) {
    std::lock_guard<std::mutex> guard(hostlock);
    if (enethost != nullptr) return false;  // never replace an open host
    SetTickRate(10.0f);
    enethost = CreateLobbyHost(nullptr, 2);
    if (enethost == nullptr) return false;
    ENetAddress server{};
    server.port = kPort;
    if (enet_address_set_host_ip(&server, address.c_str()) != 0) return false;
    peer = enet_host_connect(enethost, &server, 1, 1);
    if (peer == nullptr) return false;
    ENetEvent event;
    if (enet_host_service(enethost, &event, kConnectWaitMs) <= 0) return false;
    if (event.type != ENET_EVENT_TYPE_CONNECT) return false;
    if (event.packet != nullptr) enet_packet_destroy(event.packet);
    return true;
}

void NetThread() {
    while (!quitting) {
        Networking::getInstance().Frame();
        std::this_thread::sleep_for(kThreadNap);
    }
}
