#pragma once

#include "crypto/OpeningKey.h"
#include "crypto/SecretSealing.h"
#include "custody/KeychainStoring.h"
#include "custody/PresenceCancellation.h"
#include "custody/PresencePrompt.h"
#include "custody/TpmDevice.h"
#include "models/Timestamp.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillvane {

// Seals vault values to the TPM-held key and opens them only after the user
// has proved their presence. Sealing needs only the public key; every
// opening is a TPM operation (TpmKey) behind a presence prompt
// (PolkitPresencePrompt). One successful prompt is reused for
// `reuseDuration` seconds.
//
// The reuse window:
//   - open() reuses the kept authentication when reuseDuration > 0, one was
//     kept with a time, and at most reuseDuration seconds have passed since
//     that time; otherwise it drops it and prompts. A prompt made by open()
//     starts a window only when that open() succeeds; a refused or
//     cancelled prompt leaves none. Openings that reuse it do not extend it.
//   - beginAuthenticationSession() prompts now; success starts a window.
//   - endAuthenticationSession() forgets it and cancels a prompt that an
//     open() or a beginAuthenticationSession() is still showing: that call
//     fails with AuthenticationCancelled at once, so locking never waits
//     behind a prompt, and an unlock prompt answered after the lock unlocks
//     nothing.
//
// Batches (beginBatch) keep the key's TPM connection and session open across
// many opens; they change nothing above: every open() decides about its
// prompt as it would without one. endAuthenticationSession() also ends every
// open batch and closes what it kept, after at most the one TPM command
// another thread may have in flight.
//
// Errors: AuthenticationCancelled (dismissed or cancelled; never shown),
// AuthenticationFailed (refused, or no prompt possible; what() says which),
// TpmError, CryptoError (wrong info, altered bytes).
//
// Synchronous and thread-safe: prompts and TPM work run without holding the
// sealer's lock, so setReuseDuration() never waits for them, nor does
// endAuthenticationSession() beyond that one TPM command.
class TpmSealer final : public SecretSealing
{
public:
    struct Configuration
    {
        // Seconds one authentication is reused; 0 or less: never.
        double reuseDuration = 30;
        // Why the prompt asks, in the user's language ("unlock your vault").
        std::string localizedReason;
    };

    // True when a TPM answers at `device` and can hold the key (see
    // TpmDevice::probe for the reason when not).
    static bool isSupportedOnThisMachine(const TpmDevice& device = TpmDevice::fromEnvironment());

    // The stored blob, or a new TPM key whose blob is stored first. Errors of
    // the keychain (KeychainStoreError) and the TPM (TpmError) pass through.
    static std::vector<std::uint8_t> loadOrCreateKeyBlob(KeychainStoring& keychain,
                                                         const TpmDevice& device = TpmDevice::fromEnvironment());

    // The application's sealer: loads the blob into `device` (no prompt;
    // throws TpmError when the blob belongs to another TPM or is damaged)
    // and asks polkit for presence.
    TpmSealer(std::span<const std::uint8_t> keyBlob, Configuration configuration,
              const TpmDevice& device = TpmDevice::fromEnvironment());

    // The same sealer over a given key, presence prompt and clock.
    TpmSealer(std::shared_ptr<const OpeningKey> key, std::vector<std::uint8_t> keyBlob,
              Configuration configuration, std::shared_ptr<PresencePrompt> presence, Clock clock);

    ~TpmSealer() override;

    // Whether the sealer's TPM still answers.
    bool isAvailable() const;

    const std::vector<std::uint8_t>& keyBlob() const noexcept { return m_keyBlob; }
    const P256PublicKey& publicKey() const { return m_key->publicKey(); }
    Configuration configuration() const;
    // Applies to the next decision of open() and to later prompts.
    void setReuseDuration(double seconds);

    SealedSecret seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> info) override;
    SecretBytes open(const SealedSecret& sealed, std::span<const std::uint8_t> info) override;
    void beginAuthenticationSession() override;
    void endAuthenticationSession() noexcept override;
    // The key's batch; it keeps the key alive, so it may outlast the sealer.
    SealingBatch beginBatch() override;

private:
    // One presence authentication, kept for reuse. Replacing it (or ending
    // the session) invalidates it and cancels its prompt if still showing.
    struct AuthContext
    {
        PresenceCancellation cancellation;
        bool invalidated = false; // guarded by m_mutex
    };

    bool mayReuseLocked(Timestamp now) const;
    void dropContextLocked() noexcept;
    void promptOrThrow(AuthContext& context, const std::string& reason);

    const std::shared_ptr<const OpeningKey> m_key;
    const std::vector<std::uint8_t> m_keyBlob;
    const std::shared_ptr<PresencePrompt> m_presence;
    const Clock m_clock;
    const std::optional<TpmDevice> m_device;

    mutable std::mutex m_mutex;
    Configuration m_configuration;
    std::shared_ptr<AuthContext> m_authContext;
    // The prompt of a beginAuthenticationSession() still showing.
    std::shared_ptr<AuthContext> m_pendingSession;
    std::optional<Timestamp> m_lastAuthenticatedAt;
};

} // namespace quillvane
