// NetworkingWeb.cpp -- the network service of the browser build.
//
// A page can open neither UDP sockets nor plain HTTP to an echo service, so
// this build links neither libcurl nor ENet. Init says so in one log line and
// fails: the boot leaves `networking` false, no network thread is started,
// and the lobby shows its "Network unavailable" path, as on a desktop whose
// network is down. CMake builds this file in place of Networking.cpp and
// HTTP.cpp for the browser.
#include "net/Networking.h"

#include "app/globals.h"

Networking &Networking::getInstance() {
    static Networking instance;
    return instance;
}

Networking::Networking() = default;
Networking::~Networking() = default;

int Networking::Init() {
    logger.Log("Networking is not available in the browser.");
    return -1;
}

void Networking::Host() { logger.Log("FAILED TO CREATE HOST!!!"); }

void Networking::DestroyHost() {}

void Networking::Frame() {}

bool Networking::GetAuthority() { return false; }

bool Networking::Connect(std::string) { return false; }

void NetThread() {}
