// net_service_test.cpp -- the network service fixture.
#include "net_service_test.h"

#include <cstdlib>
#include <string>

#include "net_capture.h"
#include "net_http_server.h"

// Points the echo host at a closed loopback port before starting the shared network service, then
// closes its host after each test, capturing both calls' output.
void NetServiceTest::SetUpTestSuite() {
    setenv("VEXMORA_ECHO_HOST", ("127.0.0.1:" + std::to_string(NetUnusedTcpPort())).c_str(), 1);
    NetLoggedLines([] { ASSERT_EQ(Networking::getInstance().Init(), 0); });
}

void NetServiceTest::TearDown() {
    NetLoggedLines([] { Networking::getInstance().DestroyHost(); });
}
