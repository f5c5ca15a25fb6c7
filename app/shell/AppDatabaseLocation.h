#pragma once

#include <QString>

namespace quillvane::AppDatabaseLocation {

// The file name of the vault database inside the user's data directory.
inline constexpr const char* fileName = "zem-secret.db";

// "$XDG_DATA_HOME/zem-secret.db" (XDG_DATA_HOME defaulting to
// ~/.local/share). The directory is created (0700, as XDG asks) when it is
// missing; a failure to create it is left for the database open to report.
// Throws std::runtime_error when no data directory can be determined.
QString productionPath();

// The same for a given data directory; productionPath() passes the user's.
QString pathIn(const QString& dataDirectory);

} // namespace quillvane::AppDatabaseLocation
