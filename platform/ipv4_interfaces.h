#pragma once
// The PC's own IPv4 interface addresses, as the operating system lists them.
//
// The reading is separate from its use so that callers can be given another source (tests
// hand in loopback tables; nothing in the test suite ever reads the real table to send).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace n640 {

struct Ipv4Interface {
    std::uint32_t address = 0;  // host order, first octet most significant
    std::uint32_t mask = 0;     // host order; 0 when the system gives none
    std::string name;           // the system's interface name, for diagnostics only
};

struct Ipv4InterfaceTable {
    enum class Status {
        Ok,           // rows holds the table (it may be empty)
        Failed,       // reading failed this time; another attempt may succeed
        Unavailable,  // the system cannot give the table at all; further attempts are useless
    };
    Status status = Status::Failed;
    std::vector<Ipv4Interface> rows;  // in the system's order, every IPv4 address of every
                                      // interface (loopback and interfaces that are down too)
};

// Reads the table once. Linux: getifaddrs(); a Windows build provides the same function
// over the IP Helper address table.
Ipv4InterfaceTable ReadIpv4Interfaces();

// Where a table comes from; ReadIpv4Interfaces unless a caller injects another.
using Ipv4InterfaceSource = std::function<Ipv4InterfaceTable()>;

}  // namespace n640
