// HTTP.cpp -- stub, filled in next.
#include "net/HTTP.h"

std::string HTTP::GET(std::string) { return "CURL ERROR"; }
