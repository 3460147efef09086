// Reads the machine's real interface table. Nothing is sent anywhere.

#include "platform/ipv4_interfaces.h"

#include <gtest/gtest.h>

#include "platform/ipv4_address.h"

namespace n640 {
namespace {

// Reads the live interface table once and walks its rows, passing if each row has a name and one
// of them carries the loopback address with an 8-bit network mask.
TEST(Ipv4InterfacesTest, RealTableListsTheLoopbackAddress) {
    const Ipv4InterfaceTable table = ReadIpv4Interfaces();
    ASSERT_EQ(table.status, Ipv4InterfaceTable::Status::Ok);
    bool loopback = false;
    for (const Ipv4Interface& row : table.rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.name.empty());
        // The other rows differ between machines, so their addresses and masks are not checked.
        if (row.address == kLoopbackAddress) {
            loopback = true;
            EXPECT_EQ(row.mask, MakeIpv4(255, 0, 0, 0));
        }
    }
    EXPECT_TRUE(loopback);
}

}  // namespace
}  // namespace n640
