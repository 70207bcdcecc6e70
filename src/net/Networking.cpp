// Networking.cpp -- stub, filled in next.
#include "net/Networking.h"

Networking &Networking::getInstance() {
    static Networking instance;
    return instance;
}
Networking::Networking() {}
Networking::~Networking() {}
int Networking::Init() { return 0; }
void Networking::Host() {}
void Networking::DestroyHost() {}
void Networking::Frame() {}
bool Networking::GetAuthority() { return false; }
bool Networking::Connect(std::string) { return false; }
void NetThread() {}
std::string EchoServiceURL() { return "http://ifconfig.me/ip"; }
