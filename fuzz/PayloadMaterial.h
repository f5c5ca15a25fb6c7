/*
 * Builds one fixed backup payload from literals: two projects and two items, one holding three
 * secret values and one holding a single value, with every timestamp taken from a day number. The
 * two helpers keep timestamps and secret values built the same way throughout. Each call returns a
 * new payload, so nothing is shared between callers.
 */
#pragma once

// The vault the payload target imports into, as a backup payload: the seed
// generator derives its seeds from it (so merges meet items they already
// hold, older and newer), and the target restores it before every input.

#include "domain/BackupPayload.h"

#include <chrono>
#include <string>

namespace quillvane::fuzz {

inline Timestamp march2024(int day, int hour = 12)
{
    using namespace std::chrono;
    // The hour defaults to 12, so each day number gives one fixed instant.
    return Timestamp{sys_days{year{2024} / March / day} + hours{hour}};
}

inline BackupPayload::Secret payloadSecret(std::string field, std::int64_t slot, std::string_view value, int day)
{
    return {std::move(field), slot, SecretBytes::fromText(value), march2024(day)};
}

inline BackupPayload baselinePayload()
{
    BackupPayload payload;
    payload.exportedAt = march2024(20);
    // Project names differ in ASCII case, and only the first has a colour.
    payload.projects = {{"9A1C0F3E-0000-4000-8000-00000000000A", "Backend", 0, "blue"},
                        {"9A1C0F3E-0000-4000-8000-00000000000B", "frontend", 1, std::nullopt}};

    BackupPayload::Item api;
    api.item.id = "1D5E7C2A-0000-4000-8000-000000000001";
    api.item.kind = SecretKind::apiKey;
    api.item.title = "Payments API";
    api.item.service = "Stripe";
    api.item.environment = DeploymentEnvironment::prod;
    api.item.url = "https://dashboard.example.com";
    api.item.username = "acct_1";
    api.item.metadata = {{"note", "rotate quarterly"}};
    api.item.favorite = true;
    api.item.expiresAt = march2024(30);
    api.item.createdAt = march2024(1);
    // A merge keeps a local item whose updatedAt is at least the backup's, so fuzzed entries with
    // this id and a day before or after 10 reach both the keep and the import branches.
    api.item.updatedAt = march2024(10);
    api.projectName = "Backend";
    api.tags = {"prod", "infra"};
    // Two slots of one field with different creation days; blobs are matched by field and slot
    // together.
    api.secrets.push_back(payloadSecret("key", 0, "sk_live_third", 10));
    api.secrets.push_back(payloadSecret("key", 1, "sk_live_second", 5));
    api.secrets.push_back(payloadSecret("notes", 0, "M\xe1\xba\xadt kh\xe1\xba\xa9u", 1));
    payload.items.push_back(std::move(api));

    BackupPayload::Item login;
    login.item.id = "1D5E7C2A-0000-4000-8000-000000000002";
    login.item.kind = SecretKind::login;
    login.item.title = "Old login";
    login.item.username = "me@example.com";
    login.item.createdAt = march2024(2);
    login.item.updatedAt = march2024(3);
    // The login item has a deletedAt and no projectName, so an import also meets an item that
    // names no project.
    login.item.deletedAt = march2024(4);
    login.tags = {"prod"};
    login.secrets.push_back(payloadSecret("password", 0, "hunter2", 2));
    payload.items.push_back(std::move(login));
    return payload;
}

} // namespace quillvane::fuzz
