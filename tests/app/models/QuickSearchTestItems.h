/*
 * Shared fixtures for the quick-search tests: a fixed current time that the model's clock returns,
 * and addItem, which writes one item through the database queue and returns it so a test can refer
 * to its id and fields.
 */
#pragma once

#include "data/AppDatabase.h"
#include "data/Connection.h"
#include "data/RowMapping.h"
#include "models/Identifier.h"
#include "models/SecretItem.h"

#include <chrono>
#include <optional>
#include <string>

namespace quillvane::testing {

// "Now" for every quick-search test, and the items of its vault.
inline const Timestamp quickSearchNow = Timestamp{std::chrono::sys_days{std::chrono::year{2024} / 3 / 5}};

inline SecretItem addItem(const AppDatabase& database, std::string title,
                          std::optional<int> usedMinutesAgo = std::nullopt,
                          std::optional<std::string> service = std::nullopt,
                          std::optional<std::string> username = std::nullopt,
                          std::optional<DeploymentEnvironment> environment = std::nullopt)
{
    SecretItem item;
    item.id = newIdentifier();
    item.title = std::move(title);
    item.service = std::move(service);
    item.username = std::move(username);
    item.environment = environment;
    // Creation sits ten days before now, so it is older than any use time the tests give.
    item.createdAt = quickSearchNow - std::chrono::days(10);
    item.updatedAt = item.createdAt;
    // Without usedMinutesAgo the item has no last-use time and sorts among the unused items.
    if (usedMinutesAgo) {
        item.lastUsedAt = quickSearchNow - std::chrono::minutes(*usedMinutesAgo);
    }
    database.dbQueue()->write([&](Connection& db) { insertItem(db, item); });
    return item;
}

} // namespace quillvane::testing
