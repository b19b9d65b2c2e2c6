#include "bkWinsock.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(Winsock, HostNameAndAddress)
{
    bkWinsock sockets;
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(sockets.GetLocalHostName(), name);
    // Numeric and empty names need no resolver, so nothing leaves the machine.
    EXPECT_EQ(sockets.GetHostIP("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(sockets.GetHostIP(""), "");
}

} // namespace
