#pragma once

#include "models/Project.h"
#include "models/SecretBytes.h"
#include "models/SecretItem.h"
#include "models/Timestamp.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillvane {

// The whole vault in plain form, as a backup file carries it. Move-only:
// secret values are SecretBytes.
//
// JSON form: compact, keys sorted at every level, timestamps ISO 8601 UTC in
// whole seconds (sub-second parts are lost), bytes as padded standard
// Base64, absent optionals left out. Items use their column names as keys
// with metadata_json as a nested object; projects use id, name, sort_order
// and color.
struct BackupPayload
{
    struct Secret
    {
        std::string field;
        std::int64_t slot = 0; // 0 current, 1...5 history
        SecretBytes value;
        Timestamp createdAt{}; // when first sealed in the vault it came from
    };

    struct Item
    {
        SecretItem item;
        std::optional<std::string> projectName; // absent without an existing project
        std::vector<std::string> tags;
        std::vector<Secret> secrets; // current values and every history slot
    };

    static constexpr std::int64_t currentVersion = 1;

    std::int64_t version = currentVersion; // not checked on reading
    Timestamp exportedAt{};
    std::vector<Project> projects;
    std::vector<Item> items;

    // The JSON text. It and every intermediate copy the encoder makes live in
    // wiping memory.
    SecretBytes encode() const;
    // Throws BackupPayloadError for anything but the form encode writes
    // (unknown keys are ignored) and for what validate() refuses. Parses in
    // wiping memory as well.
    static BackupPayload decode(std::span<const std::uint8_t> json);

    // Throws BackupPayloadError for what no vault can hold, rather than
    // letting an import keep the first of two copies or store a value
    // nothing can reach: two items with one id, a value outside slots
    // 0...SecretBlob::historyLimit, two values for one field and slot.
    void validate() const;
};

} // namespace quillvane
