// net_http_server.h -- a tiny HTTP server on 127.0.0.1 for network tests.
// It listens on a port the system picks and answers every request the same
// way, chosen by its mode. It runs on its own thread until destroyed.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class NetHttpServer {
public:
    enum class Mode {
        Body,        // 200 with `body`
        Redirect,    // `redirects` hops of 302 (via "/hop/<n>") to "/final", which answers 200 with `body`
        RedirectTo,  // 302 from any path to the location `body`
        NotFound,    // 404 with `body`
        Empty,       // 200 with no body
        PartialThenClose,  // 200 announcing more bytes than `body`, sends `body`, then closes
        Silent,            // accepts the connection and never says anything
    };

    explicit NetHttpServer(Mode mode, std::string body = "", int redirects = 1);
    ~NetHttpServer();  // stops the thread, closes every socket

    int Port() const { return port; }
    std::string HostPort() const;                    // "127.0.0.1:<port>"
    std::string Url(const std::string &path) const;  // "http://127.0.0.1:<port><path>"
    int Requests() const { return requests; }        // requests received (or, when silent, accepted)

    NetHttpServer(const NetHttpServer &) = delete;
    NetHttpServer &operator=(const NetHttpServer &) = delete;

private:
    void Serve();
    void Answer(int connection);
    std::string ResponseFor(const std::string &path) const;

    Mode mode;
    std::string body;
    int redirects;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::vector<int> heldOpen;  // silent connections, closed at the end
    std::thread worker;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed again).
int NetUnusedTcpPort();
