#include "discovery/local_ip_table.h"

#include <utility>

CLocalIpTable::CLocalIpTable() : CLocalIpTable(n640::ReadIpv4Interfaces) {}

CLocalIpTable::CLocalIpTable(n640::Ipv4InterfaceSource source) : source_(std::move(source)) {}

void CLocalIpTable::GetTable(std::int32_t& count, const IpPair*& pairs) {
    if (!TryRead()) {
        // No table after the attempts: no interface, and one (0, 0) pair.
        count_ = 0;
        pairs_.assign(1, IpPair{});
    }
    count = count_;
    pairs = pairs_.data();
}

bool CLocalIpTable::TryRead() {
    using Status = n640::Ipv4InterfaceTable::Status;
    for (int attempt = 0; attempt < kLocalIpTableAttempts; ++attempt) {
        // Calling an empty std::function would throw, so a default-constructed table stands in for
        // a missing source.
        const n640::Ipv4InterfaceTable table = source_ ? source_() : n640::Ipv4InterfaceTable{};
        if (table.status == Status::Unavailable) {
            return false;
        }
        if (table.status != Status::Ok || table.rows.empty()) {
            continue;
        }
        pairs_.clear();
        for (const n640::Ipv4Interface& row : table.rows) {
            if (row.address != n640::kLoopbackAddress) {
                pairs_.push_back({row.address, row.mask});
            }
        }
        count_ = static_cast<std::int32_t>(pairs_.size());
        if (pairs_.empty()) {
            pairs_.assign(1, IpPair{});  // keep the pointer valid when only 127.0.0.1 exists
        }
        return true;
    }
    return false;
}
