#pragma once

#include "models/DeploymentEnvironment.h"
#include "models/SecretKind.h"
#include "models/Timestamp.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quillvane {

// A vault item's plain metadata: one row of `items`. Secret values live
// apart, sealed, in secret_blobs.
struct SecretItem
{
    // Secret fields of an .env set are named this prefix plus the variable.
    static constexpr std::string_view envFieldPrefix = "env.";
    static constexpr std::string_view recoveryCodeCountKey = "codeCount";
    static constexpr std::string_view usedRecoveryCodesKey = "usedCodes";

    std::string id;
    SecretKind kind = SecretKind::apiKey;
    std::string title;
    std::optional<std::string> projectId;
    std::optional<std::string> service;
    std::optional<DeploymentEnvironment> environment;
    std::optional<std::string> url;
    std::optional<std::string> username;
    std::map<std::string, std::string> metadata; // sorted keys, as stored
    bool favorite = false;
    std::optional<Timestamp> expiresAt;
    std::optional<Timestamp> lastUsedAt;
    Timestamp createdAt{};
    Timestamp updatedAt{};
    std::optional<Timestamp> deletedAt;

    bool operator==(const SecretItem&) const = default;

    // Recovery-code bookkeeping kept in plain metadata, so lists can show
    // how many codes remain without unsealing anything.
    std::int64_t recoveryCodeCount() const;
    void setRecoveryCodeCount(std::int64_t count);
    // Code position (from 1) -> the day it was used, as local midnight.
    std::map<std::int64_t, Timestamp> usedRecoveryCodes() const;
    void setUsedRecoveryCodes(const std::map<std::int64_t, Timestamp>& used);
    std::int64_t remainingRecoveryCodes() const;
};

// "yyyy-MM-dd" of the day `t` falls on in the user's time zone, and back
// (the day's local midnight). Used by the used-codes record.
std::string formatLocalDate(Timestamp t);
std::optional<Timestamp> parseLocalDate(std::string_view text);

} // namespace quillvane
