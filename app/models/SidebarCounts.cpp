#include "models/SidebarCounts.h"

#include "data/Connection.h"
#include "data/Statement.h"

namespace quillvane {

SidebarCounts SidebarCounts::compute(Connection& db, Timestamp now)
{
    SidebarCounts counts;
    const Timestamp horizon = now + expiringHorizon;
    {
        Statement trash = db.prepare("SELECT COUNT(*) FROM items WHERE deleted_at IS NOT NULL");
        if (trash.step()) {
            counts.trash = trash.optionalInt64(0).value_or(0);
        }
    }
    Statement rows = db.prepare("SELECT kind, project_id, favorite, expires_at FROM items WHERE deleted_at IS NULL");
    while (rows.step()) {
        ++counts.all;
        if (rows.optionalInt64(2).value_or(0) != 0) {
            ++counts.favorites;
        }
        if (const auto expires = rows.optionalTextView(3)) {
            const std::optional<Timestamp> expiresAt = parseDatabaseTimestamp(*expires);
            if (expiresAt && *expiresAt <= horizon) {
                ++counts.expiring;
            }
        }
        if (const std::optional<SecretKind> kind = secretKindFromRaw(rows.textView(0))) {
            ++counts.byKind[*kind];
        }
        if (const auto projectId = rows.optionalTextView(1)) {
            const auto found = counts.byProject.find(*projectId);
            if (found != counts.byProject.end()) {
                ++found->second;
            } else {
                counts.byProject.emplace(*projectId, 1);
            }
        }
    }
    return counts;
}

} // namespace quillvane
