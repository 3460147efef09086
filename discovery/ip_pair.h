#pragma once
// One row of the local interface table as discovery uses it.

#include <cstdint>

// Address and subnet mask of one local IPv4 interface, both in host order with the first
// octet in the most significant byte.
struct IpPair {
    std::uint32_t address = 0;
    std::uint32_t mask = 0;

    friend bool operator==(const IpPair&, const IpPair&) = default;
};
