// screens_echo_server.h -- a loopback stand-in for the address-echo web service.
//
// Listens on 127.0.0.1 (a free port) and answers every HTTP request with a
// fixed body. While it lives, VEXMORA_ECHO_HOST points the game at it.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class ScreensEchoServer {
public:
    explicit ScreensEchoServer(std::string body = "203.0.113.7");  // start serving; sets VEXMORA_ECHO_HOST
    ~ScreensEchoServer();                                          // stop; unsets VEXMORA_ECHO_HOST
    int Requests() const { return requests.load(); }               // requests answered so far
    int port() const { return listenPort; }

private:
    void Serve();
    void Answer(int client);

    std::string reply;
    int listener = -1;
    int listenPort = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::thread server;
};
