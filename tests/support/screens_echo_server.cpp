// screens_echo_server.cpp -- one-thread HTTP/1.1 responder on loopback.
#include "screens_echo_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

ScreensEchoServer::ScreensEchoServer(std::string body) {
    // The length is counted in bytes from the body itself, so the default body gives 11.
    reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one; getsockname then writes the chosen port back into
    // `address`.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        // On failure no thread runs, port() stays 0 and VEXMORA_ECHO_HOST is not set here.
        return;
    }
    listenPort = ntohs(address.sin_port);
    setenv("VEXMORA_ECHO_HOST", ("127.0.0.1:" + std::to_string(listenPort)).c_str(), 1);
    server = std::thread(&ScreensEchoServer::Serve, this);
}

ScreensEchoServer::~ScreensEchoServer() {
    stopping = true;
    // Joined before the listener is closed, so Serve() never polls a closed descriptor; joinable()
    // is false when the constructor gave up early.
    if (server.joinable()) server.join();
    if (listener >= 0) close(listener);
    unsetenv("VEXMORA_ECHO_HOST");
}

// Polls with a short time-out so that the destructor is never kept waiting.
void ScreensEchoServer::Serve() {
    while (!stopping) {
        pollfd ready{listener, POLLIN, 0};
        if (poll(&ready, 1, 20) <= 0) continue;
        int client = accept(listener, nullptr, nullptr);
        if (client >= 0) Answer(client);
    }
}

// Reads up to the end of the request head, then sends the fixed reply.
void ScreensEchoServer::Answer(int client) {
    std::string request;
    char chunk[1024];
    // The search covers everything received so far, so a blank line split between two reads is
    // still found. A time-out, error or early close only ends the reading: the reply is sent
    // regardless.
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{client, POLLIN, 0};
        if (poll(&readable, 1, 2000) <= 0) break;
        ssize_t got = recv(client, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        request.append(chunk, static_cast<size_t>(got));
    }
    // MSG_NOSIGNAL turns a client that has already hung up into a failed send instead of a SIGPIPE
    // that would end the test process.
    send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(client);
    requests += 1;
}
