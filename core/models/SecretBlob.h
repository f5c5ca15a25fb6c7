#pragma once

#include "models/Timestamp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillvane {

// One sealed value: a row of secret_blobs. Slot 0 is the current value,
// slots 1 to historyLimit the older ones, 1 the most recent.
struct SecretBlob
{
    static constexpr int historyLimit = 5;

    std::string id; // also bound into the sealing context
    std::string itemId;
    std::string field;
    std::int64_t slot = 0;
    std::vector<std::uint8_t> encapsulatedKey;
    std::vector<std::uint8_t> ciphertext;
    Timestamp createdAt{};

    bool operator==(const SecretBlob&) const = default;
};

} // namespace quillvane
