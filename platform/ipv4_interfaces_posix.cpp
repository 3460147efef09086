/*
 * Copies the IPv4 entries of the system's interface list into a table that owns its data.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/ipv4_interfaces.h"

namespace n640 {
namespace {

// A missing address, such as an absent netmask, or one of another family gives 0.
std::uint32_t HostOrder(const sockaddr* address) {
    if (address == nullptr || address->sa_family != AF_INET) {
        return 0;
    }
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

Ipv4InterfaceTable ReadIpv4Interfaces() {
    Ipv4InterfaceTable table;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return table;  // Failed: memory or netlink trouble may pass
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs also lists interfaces without an address and those of other families.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        // The name is copied into a string, as freeifaddrs releases the original.
        table.rows.push_back({HostOrder(entry->ifa_addr), HostOrder(entry->ifa_netmask),
                              entry->ifa_name != nullptr ? entry->ifa_name : ""});
    }
    ::freeifaddrs(list);
    // Until here the status keeps its default, Failed.
    table.status = Ipv4InterfaceTable::Status::Ok;
    return table;
}

}  // namespace n640
