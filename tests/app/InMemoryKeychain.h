#pragma once

#include "custody/KeychainStoreError.h"
#include "custody/KeychainStoring.h"

#include <optional>
#include <vector>

namespace quillvane::testing {

// The vault key's blob kept in memory, counting the calls made to it. A
// failure, when set, is thrown by every read (or write): a keyring that
// cannot be used.
class InMemoryKeychain final : public KeychainStoring
{
public:
    std::optional<std::vector<std::uint8_t>> readMasterKeyBlob() override
    {
        ++reads;
        if (readFailure) {
            throw *readFailure;
        }
        return blob;
    }

    void writeMasterKeyBlob(std::span<const std::uint8_t> newBlob) override
    {
        ++writes;
        if (writeFailure) {
            throw *writeFailure;
        }
        blob.emplace(newBlob.begin(), newBlob.end());
    }

    void deleteMasterKeyBlob() override { blob.reset(); }

    std::optional<std::vector<std::uint8_t>> blob;
    std::optional<KeychainStoreError> readFailure;
    std::optional<KeychainStoreError> writeFailure;
    int reads = 0;
    int writes = 0;
};

} // namespace quillvane::testing
