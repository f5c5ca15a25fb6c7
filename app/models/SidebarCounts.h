#pragma once

#include "models/SecretKind.h"
#include "models/Timestamp.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace quillvane {

class Connection;

// The numbers beside the sidebar's entries. Every count but `trash` is over
// the items outside the Trash.
struct SidebarCounts
{
    // "Expiring Soon": an expiry date on or before now plus this, already
    // expired ones included.
    static constexpr std::chrono::seconds expiringHorizon{14 * 86'400};

    std::int64_t all = 0;
    std::int64_t favorites = 0;
    std::int64_t expiring = 0;
    std::int64_t trash = 0;
    std::map<SecretKind, std::int64_t> byKind; // kinds without items are absent
    // By project id; items without a project are not counted.
    std::map<std::string, std::int64_t, std::less<>> byProject;

    bool operator==(const SidebarCounts&) const = default;

    // The counts at `now`, read inside the caller's read transaction with
    // one count and one scan, by the item list's own tests: a favourite is favorite = 1,
    // and an expiry is compared as the stored text, as the list's "Expiring
    // Soon" compares it. An unknown kind counts only in `all`.
    static SidebarCounts compute(Connection& db, Timestamp now);
};

} // namespace quillvane
