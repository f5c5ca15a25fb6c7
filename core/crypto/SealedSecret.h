#pragma once

#include <cstdint>
#include <vector>

namespace quillvane {

// One sealed value as stored: the HPKE encapsulated key (the sender's
// 65-byte uncompressed ephemeral point) and the AES-256-GCM ciphertext with
// its 16-byte tag appended.
struct SealedSecret
{
    std::vector<std::uint8_t> encapsulatedKey;
    std::vector<std::uint8_t> ciphertext;

    bool operator==(const SealedSecret&) const = default;
};

} // namespace quillvane
