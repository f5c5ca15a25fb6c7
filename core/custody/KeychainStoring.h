#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillvane {

// Where the vault key's blob is kept between runs. The blob is not secret on
// its own (only the TPM that made it can use it), but losing it loses every
// value sealed to the key. All operations may fail with KeychainStoreError.
class KeychainStoring
{
public:
    virtual ~KeychainStoring() = default;

    // The stored blob, or nothing when none is stored.
    virtual std::optional<std::vector<std::uint8_t>> readMasterKeyBlob() = 0;
    // Replaces any stored blob.
    virtual void writeMasterKeyBlob(std::span<const std::uint8_t> blob) = 0;
    // Removes the stored blob; removing an absent blob is not an error.
    virtual void deleteMasterKeyBlob() = 0;
};

} // namespace quillvane
