/*
 * Executes purgeStaleReminderMarkersSql on the given connection, opening no transaction itself.
 */
#include "domain/StaleReminderMarkers.h"

#include "data/Connection.h"

namespace quillvane {

void purgeStaleReminderMarkers(Connection& db)
{
    db.execute(purgeStaleReminderMarkersSql);
}

} // namespace quillvane
