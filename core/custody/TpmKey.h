#pragma once

#include "crypto/OpeningKey.h"
#include "crypto/P256PublicKey.h"
#include "custody/TpmDevice.h"
#include "models/SecretBytes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace quillvane {

// A P-256 key-agreement key whose private half lives only inside the TPM.
//
// The key is a child of the owner hierarchy's storage primary key (the
// standard ECC SRK template), which the TPM re-derives from its seed each
// time, so nothing needs to stay loaded or persistent in the TPM. The key
// blob is the marshalled TPM2B_PUBLIC followed by the marshalled
// TPM2B_PRIVATE; the private part is encrypted by the TPM under the primary
// key and is useless to any other TPM.
//
// Outside a batch every operation opens its own connection and flushes
// every transient object and session before it returns. While a batch is
// open, ecdhZGen keeps one connection with the storage root and the key
// loaded and one salted session for all the calls that follow, and closes
// them when the outermost batch ends or endBatches() runs. Should the kept
// connection fail (a TPM reset across suspend, a restarted software TPM, a
// handle gone), the call is retried once on a fresh one, which is kept in
// turn. Thread-safe: calls are serialised, batch or not.
class TpmKey final : public OpeningKey
{
public:
    static constexpr std::size_t publicKeySize = P256PublicKey::uncompressedSize;

    // Creates a new key in `device` and returns its blob. Throws TpmError.
    static std::vector<std::uint8_t> create(const TpmDevice& device);

    // Loads the blob once to prove that `device` can use it (a blob of
    // another TPM fails here with TpmError::Kind::foreignKey; one that is
    // not ours with malformedKey).
    TpmKey(TpmDevice device, std::span<const std::uint8_t> blob);
    ~TpmKey() override;

    const TpmDevice& device() const noexcept { return m_device; }
    const std::vector<std::uint8_t>& blob() const noexcept { return m_blob; }

    const P256PublicKey& publicKey() const override { return m_publicKey; }

    // TPM2_ECDH_ZGen: the x-coordinate (32 bytes) of d·P for the private key
    // d and `peerPoint` (uncompressed SEC 1), which is DHKEM's DH(skR, pkE).
    // The command runs in a salted HMAC session with response encryption, so
    // the shared secret does not cross the bus in the clear. Throws TpmError
    // (a point off the curve is refused by the TPM).
    SecretBytes ecdhZGen(std::span<const std::uint8_t, publicKeySize> peerPoint) const;

    // OpeningKey: DHKEM's DH step, done by ecdhZGen.
    SecretBytes sharedSecretX(const P256PublicKey& peer) const override;

    // OpeningKey. The connection is opened by the first ecdhZGen of the
    // batch, so an unused batch costs nothing; a batch must end before its
    // key goes. endBatches() waits for at most the one command another
    // thread may have in flight.
    SealingBatch beginBatch() const override;
    void endBatches() const noexcept override;

    // How many connections with an encrypted session ecdhZGen has opened so
    // far (one per call outside a batch), for tests and benchmarks.
    std::uint64_t sessionsOpened() const;

private:
    class Session;
    class Batch;

    void endBatch(std::uint64_t generation) const noexcept;
    std::unique_ptr<Session> openSessionLocked() const;

    TpmDevice m_device;
    std::vector<std::uint8_t> m_blob;
    P256PublicKey m_publicKey;
    // Without a resource manager a TPM holds only about three transient
    // objects; two overlapping operations of this process could exhaust it.
    // Held for each operation's TPM commands.
    mutable std::mutex m_mutex;
    // Guarded by m_mutex.
    mutable std::unique_ptr<Session> m_kept; // only while batches are open
    mutable int m_openBatches = 0;           // nested ones included
    mutable std::uint64_t m_generation = 0;  // advanced by endBatches(): older batches end as no-ops
    mutable std::uint64_t m_sessionsOpened = 0;
};

} // namespace quillvane
