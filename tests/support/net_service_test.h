// net_service_test.h -- a fixture for tests of the network service: the service
// is started once per program with its echo request pointed at a loopback port
// where nothing listens, and any host a test leaves open is closed after it.
#pragma once

#include <gtest/gtest.h>

#include "net/Networking.h"

class NetServiceTest : public testing::Test {
protected:
    static void SetUpTestSuite();  // VEXMORA_ECHO_HOST -> an unused loopback port, then Init
    void TearDown() override;      // DestroyHost, its lines kept off the next test's capture
    Networking &net = Networking::getInstance();
};
