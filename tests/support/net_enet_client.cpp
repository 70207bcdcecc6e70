// net_enet_client.cpp -- the test-side ENet client and the UDP port holder.
#include "net_enet_client.h"

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

NetEnetClient::NetEnetClient() { host = enet_host_create(nullptr, 1, 1, 0, 0); }

NetEnetClient::~NetEnetClient() {
    if (host != nullptr) enet_host_destroy(host);
}

bool NetEnetClient::Connect(unsigned short port, int timeoutMs) {
    if (host == nullptr) return false;
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = port;
    peer = enet_host_connect(host, &server, 1, 0);
    return peer != nullptr && WaitFor(ENET_EVENT_TYPE_CONNECT, timeoutMs);
}

bool NetEnetClient::Disconnect(int timeoutMs) {
    if (peer == nullptr) return false;
    enet_peer_disconnect(peer, 0);
    const bool acknowledged = WaitFor(ENET_EVENT_TYPE_DISCONNECT, timeoutMs);
    peer = nullptr;
    return acknowledged;
}

// Services the client in short waits until the event type arrives or time is up.
// ENet hands out an event as soon as it reads it, before it sends the
// acknowledgement: for a connect, that acknowledgement is what completes the
// server's half of the handshake. A real client keeps servicing and sends it
// on its next turn; the tests often do something else next (disconnect, which
// throws queued acknowledgements away, or service another client), so the
// acknowledgement goes out at once here.
bool NetEnetClient::WaitFor(int eventType, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        ENetEvent event;
        const int result = enet_host_service(host, &event, 10);
        if (result < 0) return false;
        if (result == 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == eventType) {
            enet_host_flush(host);
            return true;
        }
    }
    return false;
}

bool NetEnetClient::Send(const unsigned char *data, size_t bytes, int times, bool reliable) {
    if (peer == nullptr) return false;
    const enet_uint32 flags = ENET_PACKET_FLAG_NO_ALLOCATE |
                              (reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    ENetPacket *packet = enet_packet_create(data, bytes, flags);
    if (packet == nullptr) return false;
    // ENet frees a packet once the last queued copy has gone out; our own
    // reference keeps it alive until the last send has been queued.
    ++packet->referenceCount;
    bool sent = true;
    for (int i = 0; i < times && sent; ++i) {
        sent = enet_peer_send(peer, 0, packet) == 0;
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    enet_host_flush(host);
    if (--packet->referenceCount == 0) enet_packet_destroy(packet);
    return sent;
}

void NetEnetClient::Pump(int ms) {
    if (host == nullptr) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        ENetEvent event;
        if (enet_host_service(host, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
}

NetEnetServer::NetEnetServer(unsigned short port) {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    host = enet_host_create(&address, 4, 2, 0, 0);
    if (host != nullptr) worker = std::thread([this] { Serve(); });
}

NetEnetServer::~NetEnetServer() {
    stopping = true;
    if (worker.joinable()) worker.join();
    if (host != nullptr) enet_host_destroy(host);
}

void NetEnetServer::Serve() {
    while (!stopping) {
        ENetEvent event;
        const int result = enet_host_service(host, &event, 10);
        if (result <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT) ++connects;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
}

int NetSendJunkDatagrams(unsigned short port, int count, size_t bytes) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    std::vector<unsigned char> junk(bytes);
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        for (size_t b = 0; b < junk.size(); ++b) junk[b] = static_cast<unsigned char>(i * 31 + b * 7);
        if (sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr *>(&address), sizeof address) >
            0) {
            ++sent;
        }
    }
    close(fd);
    return sent;
}

NetFlood::NetFlood(NetFloodPlan plan)
    : plan(plan), payload(std::max(plan.hugeBytes, plan.smallBytes), 0x5a) {}

void NetFlood::Run(unsigned short port) {
    junkSent = NetSendJunkDatagrams(port, plan.junkDatagrams, plan.junkBytes);
    NetEnetClient client;
    joined = client.Connect(port, 5000);
    if (!joined) return;
    client.Send(payload.data(), plan.hugeBytes, plan.hugePackets, false);
    client.Send(payload.data(), plan.smallBytes, plan.smallPackets, true);
    client.Pump(500);  // let what was queued go out before the client drops the connection
}

NetFloodFrames NetFloodWhileFraming(NetFlood &flood, unsigned short port,
                                    const std::function<void()> &frame) {
    using Clock = std::chrono::steady_clock;
    NetFloodFrames kept{};
    const Clock::time_point start = Clock::now();
    std::atomic<bool> finished{false};
    std::thread flooder([&] {
        flood.Run(port);
        finished = true;
    });
    while (!finished) {
        const Clock::time_point calling = Clock::now();
        frame();
        kept.longestCall = std::max(kept.longestCall, Clock::now() - calling);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        ++kept.frames;
    }
    flooder.join();
    kept.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return kept;
}

NetUdpPortHolder::NetUdpPortHolder(unsigned short port) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        fd = -1;
    }
}

NetUdpPortHolder::~NetUdpPortHolder() {
    if (fd >= 0) close(fd);
}
