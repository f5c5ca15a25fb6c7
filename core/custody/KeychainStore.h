#pragma once

#include "custody/KeychainStoring.h"

namespace quillvane {

// The vault key's blob in the desktop's Secret Service (GNOME Keyring,
// KWallet, KeePassXC...) through libsecret: one item in the default
// collection with the attributes service "com.orvandel.zem-secret" and
// account "vault-master-key", the label "Quillvane – vault master key" and
// the blob as padded standard Base64 text for its secret.
//
// libsecret finds the Secret Service on the session bus named by the
// environment, as every desktop application does. Calls block until the
// service answers, which includes any unlock prompt it shows; they are safe
// from any thread.
class KeychainStore final : public KeychainStoring
{
public:
    static constexpr const char* service = "com.orvandel.zem-secret";
    static constexpr const char* account = "vault-master-key";
    static constexpr const char* label = "Quillvane \u2013 vault master key";

    std::optional<std::vector<std::uint8_t>> readMasterKeyBlob() override;
    void writeMasterKeyBlob(std::span<const std::uint8_t> blob) override;
    void deleteMasterKeyBlob() override;
};

} // namespace quillvane
