/*
 * Counts the sidebar badges on the caller's connection with two statements: a COUNT of trashed
 * items, then one pass over the live items that tallies every other figure as it goes.
 */
#include "models/SidebarCounts.h"

#include "data/Connection.h"
#include "data/Statement.h"

namespace quillvane {

SidebarCounts SidebarCounts::compute(Connection& db, Timestamp now)
{
    SidebarCounts counts;
    {
        Statement trash = db.prepare("SELECT COUNT(*) FROM items WHERE deleted_at IS NOT NULL");
        if (trash.step()) {
            // With no row, the trash count stays 0, and a NULL count reads as 0.
            counts.trash = trash.optionalInt64(0).value_or(0);
        }
    }
    // The same tests as the item list's sections (favorite = 1, the stored
    // expiry text against the horizon), answered by SQLite per row; one scan.
    Statement rows = db.prepare(
        "SELECT kind, project_id, favorite = 1, expires_at IS NOT NULL AND expires_at <= ?"
        " FROM items WHERE deleted_at IS NULL");
    // The horizon is added before binding. With now at day 0, an expiry at day 14 counts and one
    // at day 15 does not; past expiries count too, since there is no lower bound.
    rows.bind(now + expiringHorizon);
    while (rows.step()) {
        ++counts.all;
        // Columns 2 and 3 are SQL comparisons that yield 0 or 1, so adding them counts the
        // matches; a NULL adds 0.
        counts.favorites += rows.optionalInt64(2).value_or(0);
        counts.expiring += rows.optionalInt64(3).value_or(0);
        if (const std::optional<SecretKind> kind = secretKindFromRaw(rows.textView(0))) {
            ++counts.byKind[*kind];
        }
        // The transparent std::less<> lets the string view look up the map directly; only a
        // project not yet in the map copies its id into a key.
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
