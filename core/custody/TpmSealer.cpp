/*
 * Sealing is a plain HPKE seal to the key's public key, with no prompt and no TPM. Opening decides
 * under the lock whether a kept AuthContext may be reused, prompts without the lock when it may
 * not, and then runs the TPM side through HPKEEnvelope::open. Each AuthContext is shared by
 * shared_ptr between the sealer and the calls that copied it, so dropping it marks it invalidated
 * for them. Each such call checks that mark under the lock before it returns a result.
 */
#include "custody/TpmSealer.h"

#include "crypto/HPKEEnvelope.h"
#include "custody/AuthenticationError.h"
#include "custody/PolkitPresencePrompt.h"
#include "custody/TpmKey.h"

#include <chrono>

namespace quillvane {

bool TpmSealer::isSupportedOnThisMachine(const TpmDevice& device)
{
    return device.probe().isAvailable();
}

std::vector<std::uint8_t> TpmSealer::loadOrCreateKeyBlob(KeychainStoring& keychain, const TpmDevice& device)
{
    // The keychain is read first; a new TPM key is created only when nothing is stored, and its
    // blob is returned only after the write succeeds.
    if (auto stored = keychain.readMasterKeyBlob())
        return std::move(*stored);
    auto blob = TpmKey::create(device);
    keychain.writeMasterKeyBlob(blob);
    return blob;
}

TpmSealer::TpmSealer(std::span<const std::uint8_t> keyBlob, Configuration configuration, const TpmDevice& device)
    : m_key(std::make_shared<const TpmKey>(device, keyBlob))
    , m_keyBlob(keyBlob.begin(), keyBlob.end())
    , m_presence(std::make_shared<PolkitPresencePrompt>())
    , m_clock(systemClock())
    , m_device(device)
    , m_configuration(std::move(configuration))
{
}

TpmSealer::TpmSealer(std::shared_ptr<const OpeningKey> key, std::vector<std::uint8_t> keyBlob,
                     Configuration configuration, std::shared_ptr<PresencePrompt> presence, Clock clock)
    : m_key(std::move(key))
    , m_keyBlob(std::move(keyBlob))
    , m_presence(std::move(presence))
    , m_clock(std::move(clock))
    , m_configuration(std::move(configuration))
{
}

TpmSealer::~TpmSealer()
{
    endAuthenticationSession();
}

bool TpmSealer::isAvailable() const
{
    // A sealer built over a given key has no device and always counts as available.
    return !m_device || m_device->probe().isAvailable();
}

TpmSealer::Configuration TpmSealer::configuration() const
{
    std::lock_guard lock(m_mutex);
    return m_configuration;
}

void TpmSealer::setReuseDuration(double seconds)
{
    std::lock_guard lock(m_mutex);
    m_configuration.reuseDuration = seconds;
}

SealedSecret TpmSealer::seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> info)
{
    return HPKEEnvelope::seal(plaintext, m_key->publicKey(), info);
}

bool TpmSealer::mayReuseLocked(Timestamp now) const
{
    // With reuseDuration 30 and authentication at t=100: now 125 gives elapsed 25, so it is
    // reused. Now 131 gives 31, so it is dropped. Now 90 gives -10, so it is dropped too.
    if (m_configuration.reuseDuration <= 0 || !m_lastAuthenticatedAt)
        return false;
    const auto elapsed = now - *m_lastAuthenticatedAt;
    // A clock that went backwards proves nothing about the elapsed time.
    return elapsed >= decltype(elapsed)::zero()
        && elapsed <= std::chrono::duration<double>(m_configuration.reuseDuration);
}

void TpmSealer::dropContextLocked() noexcept
{
    // Calls that already copied this context see the mark at their next check; clearing the time
    // makes the next open() prompt.
    if (m_authContext) {
        m_authContext->invalidated = true;
        m_authContext->cancellation.cancel();
    }
    m_authContext.reset();
    m_lastAuthenticatedAt.reset();
}

void TpmSealer::promptOrThrow(AuthContext& context, const std::string& reason)
{
    const auto result = m_presence->authenticate(reason, context.cancellation);
    switch (result.outcome) {
    case PresenceResult::Outcome::success:
        return;
    case PresenceResult::Outcome::cancelled:
        throw AuthenticationCancelled();
    case PresenceResult::Outcome::failed:
        throw AuthenticationFailed(result.message);
    }
    // Reached only for an outcome value outside the three cases.
    throw AuthenticationFailed("Authentication failed.");
}

SecretBytes TpmSealer::open(const SealedSecret& sealed, std::span<const std::uint8_t> info)
{
    std::shared_ptr<AuthContext> context;
    bool isNew = false;
    std::string reason;
    {
        std::lock_guard lock(m_mutex);
        // A context created by an open() whose prompt has not yet succeeded has no time, so a
        // concurrent open() drops it and cancels that prompt.
        if (m_authContext && !mayReuseLocked(m_clock()))
            dropContextLocked();
        if (!m_authContext) {
            m_authContext = std::make_shared<AuthContext>();
            isNew = true;
        }
        context = m_authContext;
        reason = m_configuration.localizedReason;
    }

    // Only the call that created the context prompts; calls that reuse it go straight to the TPM.
    if (isNew)
        promptOrThrow(*context, reason);
    {
        std::lock_guard lock(m_mutex);
        // Checked before the TPM work so a session ended during the prompt costs no TPM command.
        if (context->invalidated)
            throw AuthenticationCancelled();
    }

    SecretBytes plaintext = HPKEEnvelope::open(sealed, *m_key, info);

    std::lock_guard lock(m_mutex);
    // Ended while the TPM worked: the session is over, so is this reveal.
    if (context->invalidated)
        throw AuthenticationCancelled();
    // Only the prompting call sets the time, after its TPM work, so the window starts there;
    // reusing calls never move it.
    if (isNew)
        m_lastAuthenticatedAt = m_clock();
    return plaintext;
}

void TpmSealer::beginAuthenticationSession()
{
    // A separate pending context keeps the current authentication serving open() while this prompt
    // shows.
    auto context = std::make_shared<AuthContext>();
    std::string reason;
    {
        std::lock_guard lock(m_mutex);
        reason = m_configuration.localizedReason;
        m_pendingSession = context;
    }
    // Runs only under m_mutex; the comparison keeps a later call's pending prompt from being
    // forgotten by this one.
    const auto forgetPending = [&] {
        if (m_pendingSession == context)
            m_pendingSession.reset();
    };
    try {
        // A refused prompt leaves the kept authentication as it was.
        promptOrThrow(*context, reason);
    } catch (...) {
        std::lock_guard lock(m_mutex);
        forgetPending();
        throw;
    }
    std::lock_guard lock(m_mutex);
    forgetPending();
    // Ended while the prompt showed: the answer came too late to count.
    if (context->invalidated)
        throw AuthenticationCancelled();
    // The previous context is invalidated before the new one replaces it.
    dropContextLocked();
    m_authContext = std::move(context);
    m_lastAuthenticatedAt = m_clock();
}

void TpmSealer::endAuthenticationSession() noexcept
{
    {
        std::lock_guard lock(m_mutex);
        dropContextLocked();
        if (m_pendingSession) {
            m_pendingSession->invalidated = true;
            m_pendingSession->cancellation.cancel();
            m_pendingSession.reset();
        }
    }
    // Outside the sealer's lock: this may wait for a TPM command in flight.
    m_key->endBatches();
}

namespace {

// A batch of the key that holds on to the key.
class KeyBatch final : public SealingBatch::Resource
{
public:
    // m_key is initialised first by declaration order, so beginBatch runs on the key this object
    // holds.
    explicit KeyBatch(std::shared_ptr<const OpeningKey> key)
        : m_key(std::move(key))
        , m_batch(m_key->beginBatch())
    {
    }

private:
    std::shared_ptr<const OpeningKey> m_key;
    SealingBatch m_batch; // declared last: ends before the key is let go
};

} // namespace

SealingBatch TpmSealer::beginBatch()
{
    return SealingBatch(std::make_unique<KeyBatch>(m_key));
}

} // namespace quillvane
