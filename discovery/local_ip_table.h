#pragma once
// CLocalIpTable: the PC's IPv4 interfaces as (address, mask) pairs for the discovery search.
//
// GetTable reads the system's table (or an injected source) with up to 10 attempts. An
// attempt that fails or finds no IPv4 address is repeated; a source that reports the table
// as unavailable ends the attempts at once. Rows are kept in the system's order, except that
// the exact address 127.0.0.1 is left out (other loopback addresses and 0.0.0.0 are kept).
// When no attempt gives a table, the count is 0 and the pairs hold one (0, 0): the search
// then probes the limited broadcast address once.

#include <cstdint>
#include <vector>

#include "discovery/ip_pair.h"
#include "platform/ipv4_address.h"
#include "platform/ipv4_interfaces.h"

inline constexpr int kLocalIpTableAttempts = 10;

class CLocalIpTable {
public:
    // Count 0 and no pairs until GetTable is called.
    CLocalIpTable();
    explicit CLocalIpTable(n640::Ipv4InterfaceSource source);

    // Reads the table (anew on every call) and hands out the number of pairs and a pointer
    // to the first pair. The pointer is owned by this object and stays valid until the next
    // GetTable call or the object's destruction; it is never null after a call.
    void GetTable(std::int32_t& count, const IpPair*& pairs);

private:
    bool TryRead();

    n640::Ipv4InterfaceSource source_;
    std::int32_t count_ = 0;
    std::vector<IpPair> pairs_;
};
