// net_http_server.cpp -- the loopback HTTP server behind the network tests.
// One connection at a time, "Connection: close" on every answer; the thread
// polls with short time-outs so that destruction never waits long.
#include "net_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Serves canned HTTP answers to the network tests from one worker thread. The constructor binds a
// loopback socket and starts Serve, which accepts a connection, reads the path from its request
// head, builds the answer for the mode and closes the connection; silent connections are kept open
// instead. The test's thread shares only the stop flag and the request count with the running
// worker, both atomic. The list of held connections is the worker's own until it has been joined.
constexpr int kPollMs = 20;
// Limits each wait for more bytes, not the whole request, so a slow sender restarts it with every
// chunk.
constexpr int kRequestReadMs = 2000;

int ListenOnLoopback(int *port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, which makes bind pick a free one; getsockname then reads back which.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

bool Readable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) > 0;
}

// Reads the request head and returns its path ("" when none arrived).
std::string ReadRequestPath(int connection) {
    std::string head;
    char chunk[1024];
    // A head can arrive in several pieces, so reading goes on until the blank line. On a time-out
    // or a closed connection, whatever has arrived is parsed.
    while (head.find("\r\n\r\n") == std::string::npos && Readable(connection, kRequestReadMs)) {
        const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        head.append(chunk, static_cast<size_t>(got));
    }
    const size_t start = head.find(' ');
    if (start == std::string::npos) return "";
    const size_t end = head.find(' ', start + 1);
    // For "GET /hop/1 HTTP/1.1" the spaces are at 3 and 10, so this takes 6 characters from 4:
    // "/hop/1".
    return head.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

void SendAll(int connection, const std::string &data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. Without MSG_NOSIGNAL, a client that
        // hung up early would end the test program with SIGPIPE.
        const ssize_t put = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) return;
        sent += static_cast<size_t>(put);
    }
}

// `announced` is separate from the body's size so that an answer can promise more than it sends.
std::string Response(const std::string &status, const std::string &body, size_t announced,
                     const std::string &extraHeaders = "") {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(announced) + "\r\n" +
           extraHeaders + "Connection: close\r\n\r\n" + body;
}

}  // namespace

NetHttpServer::NetHttpServer(Mode mode, std::string body, int redirects)
    : mode(mode), body(std::move(body)), redirects(redirects) {
    listener = ListenOnLoopback(&port);
    if (listener >= 0) worker = std::thread(&NetHttpServer::Serve, this);
}

NetHttpServer::~NetHttpServer() {
    stopping = true;
    // The worker uses the listener and heldOpen without a lock, so both are closed only after it
    // has ended.
    if (worker.joinable()) worker.join();
    for (int fd : heldOpen) close(fd);
    if (listener >= 0) close(listener);
}

std::string NetHttpServer::HostPort() const { return "127.0.0.1:" + std::to_string(port); }

std::string NetHttpServer::Url(const std::string &path) const { return "http://" + HostPort() + path; }

void NetHttpServer::Serve() {
    while (!stopping) {
        if (!Readable(listener, kPollMs)) continue;
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) continue;
        if (mode == Mode::Silent) {
            // Closing it would tell the client the exchange is over; held open, the client has to
            // run into its own time-out.
            heldOpen.push_back(connection);
            ++requests;
            continue;
        }
        Answer(connection);
        close(connection);
    }
}

void NetHttpServer::Answer(int connection) {
    const std::string path = ReadRequestPath(connection);
    if (path.empty()) return;
    ++requests;  // before the answer: once the client has it, the count is up to date
    SendAll(connection, ResponseFor(path));
}

std::string NetHttpServer::ResponseFor(const std::string &path) const {
    switch (mode) {
        case Mode::Redirect: {
            if (path == "/final") return Response("200 OK", body, body.size());
            // With redirects = 2, any first path counts as hop 0 and leads to "/hop/1"; there 1 +
            // 1 is not below 2, so "/final" follows after two 302s.
            const int hop = path.rfind("/hop/", 0) == 0 ? std::atoi(path.c_str() + 5) : 0;
            const std::string next = hop + 1 < redirects ? "/hop/" + std::to_string(hop + 1) : "/final";
            return Response("302 Found", "", 0, "Location: " + next + "\r\n");
        }
        case Mode::RedirectTo:
            return Response("302 Found", "", 0, "Location: " + body + "\r\n");
        case Mode::NotFound:
            return Response("404 Not Found", body, body.size());
        case Mode::Empty:
            return Response("200 OK", "", 0);
        case Mode::PartialThenClose:
            // The client is still owed 100 bytes when the connection closes, so it sees a cut-off
            // transfer.
            return Response("200 OK", body, body.size() + 100);
        default:
            return Response("200 OK", body, body.size());
    }
}

// Returns 0 when no socket could be set up.
int NetUnusedTcpPort() {
    int port = 0;
    const int fd = ListenOnLoopback(&port);
    if (fd >= 0) close(fd);
    return port;
}
