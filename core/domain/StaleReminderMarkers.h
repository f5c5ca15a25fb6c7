#pragma once

#include <string_view>

namespace quillvane {

class Connection;

// Deletes the expiry-reminder markers ("notified.{itemId}.…") of items that
// no longer exist; markers of existing items stay, whatever their date.
// Runs inside the caller's write transaction: after purging an item or the
// Trash, and after a backup restore.
void purgeStaleReminderMarkers(Connection& db);

inline constexpr std::string_view purgeStaleReminderMarkersSql =
    "DELETE FROM settings WHERE key LIKE 'notified.%'\n"
    "  AND NOT EXISTS (SELECT 1 FROM items WHERE settings.key LIKE 'notified.' || items.id || '.%')";

} // namespace quillvane
