#pragma once

#include "data/AppDatabase.h"

#include <QString>

#include <optional>

namespace quillvane {

// The composition root: owns every long-lived service for the life of the
// process. main() creates exactly one and passes it down; there is no global
// instance. Construction never fails half-way: when the vault cannot be
// opened, the first failure is recorded in startupFailure() and a substitute
// is put in place, and the launch step shows the failure and quits.
class AppServices
{
public:
    struct Config
    {
        // Where the vault database lives (AppDatabaseLocation::productionPath()
        // in the application, a temporary directory in tests).
        QString databasePath;
    };

    explicit AppServices(const Config& config);

    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The open database: the file at the configured path, or an in-memory
    // one after a failure (which the launch never lets anything write to).
    AppDatabase& database() { return m_database; }
    const AppDatabase& database() const { return m_database; }

    // Why opening the vault failed; absent when it succeeded.
    const std::optional<QString>& startupFailure() const { return m_startupFailure; }

private:
    struct OpenedDatabase
    {
        AppDatabase database;
        std::optional<QString> failure;
    };
    static OpenedDatabase openDatabase(const QString& path);

    explicit AppServices(OpenedDatabase opened);

    // Declaration order is construction order: the database comes first,
    // the services that use it are added after it.
    std::optional<QString> m_startupFailure;
    AppDatabase m_database;
};

} // namespace quillvane
