#pragma once

// Items written straight into a real in-memory vault database, for the
// sidebar and item list models, and the wait for their deliveries.

#include "data/AppDatabase.h"
#include "data/Connection.h"
#include "data/RowMapping.h"
#include "models/Identifier.h"
#include "models/SecretItem.h"

#include <QCoreApplication>

#include <chrono>
#include <string>

namespace quillvane::testing {

// "Now" for every list model test.
inline const Timestamp listNow =
    Timestamp{std::chrono::sys_days{std::chrono::year{2024} / 3 / 5}} + std::chrono::hours(12);

inline Clock listClock()
{
    return [] { return listNow; };
}

inline SecretItem makeListItem(std::string title, SecretKind kind = SecretKind::apiKey)
{
    SecretItem item;
    item.id = newIdentifier();
    item.kind = kind;
    item.title = std::move(title);
    item.createdAt = listNow - std::chrono::days(10);
    item.updatedAt = item.createdAt;
    return item;
}

inline SecretItem insert(const AppDatabase& database, SecretItem item)
{
    database.dbQueue()->write([&](Connection& db) { insertItem(db, item); });
    return item;
}

inline void update(const AppDatabase& database, const SecretItem& item)
{
    database.dbQueue()->write([&](Connection& db) { updateItem(db, item); });
}

// Observation values are posted to the main thread's event queue.
inline void deliverObservations()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace quillvane::testing
