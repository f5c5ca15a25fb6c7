#include "custody/TpmKey.h"

#include "crypto/CryptoError.h"
#include "custody/TpmConnection.h"

#include <tss2/tss2_mu.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace quillvane {

namespace {

constexpr UINT16 coordinateSize = 32;

// The TCG's standard ECC storage root key (Provisioning Guidance, ECC SRK
// template): the same template always yields the same key from the owner
// seed, so the primary is recreated on every use instead of being stored.
TPM2B_PUBLIC storageRootTemplate()
{
    TPM2B_PUBLIC t {};
    auto& area = t.publicArea;
    area.type = TPM2_ALG_ECC;
    area.nameAlg = TPM2_ALG_SHA256;
    area.objectAttributes = TPMA_OBJECT_FIXEDTPM | TPMA_OBJECT_FIXEDPARENT | TPMA_OBJECT_SENSITIVEDATAORIGIN
        | TPMA_OBJECT_USERWITHAUTH | TPMA_OBJECT_NODA | TPMA_OBJECT_RESTRICTED | TPMA_OBJECT_DECRYPT;
    auto& ecc = area.parameters.eccDetail;
    ecc.symmetric.algorithm = TPM2_ALG_AES;
    ecc.symmetric.keyBits.aes = 128;
    ecc.symmetric.mode.aes = TPM2_ALG_CFB;
    ecc.scheme.scheme = TPM2_ALG_NULL;
    ecc.curveID = TPM2_ECC_NIST_P256;
    ecc.kdf.scheme = TPM2_ALG_NULL;
    area.unique.ecc.x.size = coordinateSize; // 32 zero bytes each
    area.unique.ecc.y.size = coordinateSize;
    return t;
}

// The vault key: an unrestricted P-256 decryption key, so TPM2_ECDH_ZGen
// accepts it. Its empty auth value is no secret: the user's presence is
// checked before any use, and the blob is bound to this TPM.
constexpr TPMA_OBJECT vaultKeyAttributes = TPMA_OBJECT_FIXEDTPM | TPMA_OBJECT_FIXEDPARENT
    | TPMA_OBJECT_SENSITIVEDATAORIGIN | TPMA_OBJECT_USERWITHAUTH | TPMA_OBJECT_NODA | TPMA_OBJECT_DECRYPT;

TPM2B_PUBLIC vaultKeyTemplate()
{
    TPM2B_PUBLIC t {};
    auto& area = t.publicArea;
    area.type = TPM2_ALG_ECC;
    area.nameAlg = TPM2_ALG_SHA256;
    area.objectAttributes = vaultKeyAttributes;
    auto& ecc = area.parameters.eccDetail;
    ecc.symmetric.algorithm = TPM2_ALG_NULL;
    ecc.scheme.scheme = TPM2_ALG_NULL;
    ecc.curveID = TPM2_ECC_NIST_P256;
    ecc.kdf.scheme = TPM2_ALG_NULL;
    return t;
}

TransientHandle createStorageRoot(const TpmConnection& connection)
{
    const TPM2B_SENSITIVE_CREATE sensitive {};
    const TPM2B_PUBLIC templ = storageRootTemplate();
    const TPM2B_DATA outsideInfo {};
    const TPML_PCR_SELECTION pcrs {};
    ESYS_TR handle = ESYS_TR_NONE;
    TpmConnection::check(Esys_CreatePrimary(connection.esys(), ESYS_TR_RH_OWNER, ESYS_TR_PASSWORD, ESYS_TR_NONE,
                                            ESYS_TR_NONE, &sensitive, &templ, &outsideInfo, &pcrs, &handle,
                                            nullptr, nullptr, nullptr, nullptr),
                         "create its storage root key");
    return TransientHandle(connection.esys(), handle);
}

struct ParsedBlob
{
    TPM2B_PUBLIC publicPart {};
    TPM2B_PRIVATE privatePart {};
};

TpmError malformed(const char* why)
{
    return TpmError(TpmError::Kind::malformedKey,
                    std::string("The stored vault key is damaged or was not made by Quillvane (") + why + ").");
}

ParsedBlob parseBlob(std::span<const std::uint8_t> blob)
{
    ParsedBlob parsed;
    size_t offset = 0;
    if (Tss2_MU_TPM2B_PUBLIC_Unmarshal(blob.data(), blob.size(), &offset, &parsed.publicPart) != TSS2_RC_SUCCESS)
        throw malformed("unreadable public part");
    if (Tss2_MU_TPM2B_PRIVATE_Unmarshal(blob.data(), blob.size(), &offset, &parsed.privatePart) != TSS2_RC_SUCCESS)
        throw malformed("unreadable private part");
    if (offset != blob.size())
        throw malformed("trailing bytes");
    const auto& area = parsed.publicPart.publicArea;
    const auto& ecc = area.parameters.eccDetail;
    if (area.type != TPM2_ALG_ECC || area.nameAlg != TPM2_ALG_SHA256 || area.objectAttributes != vaultKeyAttributes
        || ecc.curveID != TPM2_ECC_NIST_P256 || ecc.scheme.scheme != TPM2_ALG_NULL
        || area.unique.ecc.x.size > coordinateSize || area.unique.ecc.y.size > coordinateSize
        || area.unique.ecc.x.size == 0 || area.unique.ecc.y.size == 0)
        throw malformed("not a P-256 key-agreement key");
    return parsed;
}

std::vector<std::uint8_t> marshalBlob(const TPM2B_PUBLIC& publicPart, const TPM2B_PRIVATE& privatePart)
{
    std::vector<std::uint8_t> blob(sizeof(TPM2B_PUBLIC) + sizeof(TPM2B_PRIVATE));
    size_t offset = 0;
    TpmConnection::check(Tss2_MU_TPM2B_PUBLIC_Marshal(&publicPart, blob.data(), blob.size(), &offset),
                         "encode the new key");
    TpmConnection::check(Tss2_MU_TPM2B_PRIVATE_Marshal(&privatePart, blob.data(), blob.size(), &offset),
                         "encode the new key");
    blob.resize(offset);
    return blob;
}

// Copies a TPM coordinate right-aligned into 32 bytes: the TPM may drop
// leading zero bytes.
void copyCoordinate(const TPM2B_ECC_PARAMETER& from, std::uint8_t* to)
{
    const auto size = std::min<UINT16>(from.size, coordinateSize);
    std::memset(to, 0, coordinateSize - size);
    std::memcpy(to + (coordinateSize - size), from.buffer, size);
}

TransientHandle load(const TpmConnection& connection, const TransientHandle& parent, const ParsedBlob& blob)
{
    ESYS_TR handle = ESYS_TR_NONE;
    TpmConnection::check(Esys_Load(connection.esys(), parent.get(), ESYS_TR_PASSWORD, ESYS_TR_NONE, ESYS_TR_NONE,
                                   &blob.privatePart, &blob.publicPart, &handle),
                         "load the vault key");
    return TransientHandle(connection.esys(), handle);
}

} // namespace

std::vector<std::uint8_t> TpmKey::create(const TpmDevice& device)
{
    TpmConnection connection(device);
    const auto root = createStorageRoot(connection);
    const TPM2B_SENSITIVE_CREATE sensitive {};
    const TPM2B_PUBLIC templ = vaultKeyTemplate();
    const TPM2B_DATA outsideInfo {};
    const TPML_PCR_SELECTION pcrs {};
    TPM2B_PRIVATE* privateRaw = nullptr;
    TPM2B_PUBLIC* publicRaw = nullptr;
    TpmConnection::check(Esys_Create(connection.esys(), root.get(), ESYS_TR_PASSWORD, ESYS_TR_NONE, ESYS_TR_NONE,
                                     &sensitive, &templ, &outsideInfo, &pcrs, &privateRaw, &publicRaw, nullptr,
                                     nullptr, nullptr),
                         "create the vault key");
    const EsysPtr<TPM2B_PRIVATE> privatePart(privateRaw);
    const EsysPtr<TPM2B_PUBLIC> publicPart(publicRaw);
    return marshalBlob(*publicPart, *privatePart);
}

namespace {

P256PublicKey publicKeyOf(const ParsedBlob& parsed)
{
    const auto& point = parsed.publicPart.publicArea.unique.ecc;
    P256PublicKey::Uncompressed encoded {};
    encoded[0] = 0x04;
    copyCoordinate(point.x, encoded.data() + 1);
    copyCoordinate(point.y, encoded.data() + 1 + coordinateSize);
    try {
        return P256PublicKey::fromUncompressed(encoded);
    } catch (const CryptoError&) {
        throw malformed("its public key is not a point on P-256");
    }
}

// Loads the blob once: a blob of another TPM is refused here, at startup,
// rather than at the first reveal.
ParsedBlob parseAndVerify(const TpmDevice& device, std::span<const std::uint8_t> blob)
{
    ParsedBlob parsed = parseBlob(blob);
    TpmConnection connection(device);
    const auto root = createStorageRoot(connection);
    const auto key = load(connection, root, parsed);
    return parsed;
}

} // namespace

TpmKey::TpmKey(TpmDevice device, std::span<const std::uint8_t> blob)
    : m_device(std::move(device))
    , m_blob(blob.begin(), blob.end())
    , m_publicKey(publicKeyOf(parseAndVerify(m_device, m_blob)))
{
}

namespace {

// Salted with the storage root key, so the session key is known only to us
// and the TPM; ENCRYPT has the TPM encrypt the response's first parameter,
// the shared point, and CONTINUESESSION keeps the session for the next
// command.
TransientHandle startEncryptedSession(const TpmConnection& connection, const TransientHandle& saltKey)
{
    const TPMT_SYM_DEF symmetric {TPM2_ALG_AES, {.aes = 128}, {.aes = TPM2_ALG_CFB}};
    ESYS_TR handle = ESYS_TR_NONE;
    TpmConnection::check(Esys_StartAuthSession(connection.esys(), saltKey.get(), ESYS_TR_NONE, ESYS_TR_NONE,
                                               ESYS_TR_NONE, ESYS_TR_NONE, nullptr, TPM2_SE_HMAC, &symmetric,
                                               TPM2_ALG_SHA256, &handle),
                         "start an encrypted session");
    const TSS2_RC rc = Esys_TRSess_SetAttributes(connection.esys(), handle,
                                                 TPMA_SESSION_ENCRYPT | TPMA_SESSION_CONTINUESESSION, 0xff);
    if (rc != TSS2_RC_SUCCESS) {
        Esys_FlushContext(connection.esys(), handle);
        TpmConnection::check(rc, "start an encrypted session");
    }
    return TransientHandle(connection.esys(), handle);
}

} // namespace

// Everything TPM2_ECDH_ZGen needs: a connection, the storage root and the
// key loaded, and an encrypted session. Flushes the three and disconnects
// when it goes.
class TpmKey::Session
{
public:
    Session(const TpmDevice& device, const ParsedBlob& blob)
        : m_connection(device)
        , m_root(createStorageRoot(m_connection))
        , m_key(load(m_connection, m_root, blob))
        , m_session(startEncryptedSession(m_connection, m_root))
    {
    }

    SecretBytes zgen(const TPM2B_ECC_POINT& peer)
    {
        TPM2B_ECC_POINT* outRaw = nullptr;
        TpmConnection::check(Esys_ECDH_ZGen(m_connection.esys(), m_key.get(), m_session.get(), ESYS_TR_NONE,
                                            ESYS_TR_NONE, &peer, &outRaw),
                             "compute the shared secret");
        const EsysPtr<TPM2B_ECC_POINT> outPoint(outRaw);
        auto shared = SecretBytes::zeroed(coordinateSize);
        copyCoordinate(outPoint->point.x, shared.mutableView().data());
        OPENSSL_cleanse(outPoint.get(), sizeof(TPM2B_ECC_POINT));
        return shared;
    }

private:
    TpmConnection m_connection;
    TransientHandle m_root;
    TransientHandle m_key;
    TransientHandle m_session;
};

// One batch's hold on the key: the key's own bookkeeping does the work.
class TpmKey::Batch final : public SealingBatch::Resource
{
public:
    Batch(const TpmKey& key, std::uint64_t generation)
        : m_key(key)
        , m_generation(generation)
    {
    }
    ~Batch() override { m_key.endBatch(m_generation); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    const TpmKey& m_key;
    const std::uint64_t m_generation;
};

TpmKey::~TpmKey() = default;

SecretBytes TpmKey::sharedSecretX(const P256PublicKey& peer) const
{
    return ecdhZGen(peer.uncompressed());
}

std::unique_ptr<TpmKey::Session> TpmKey::openSessionLocked() const
{
    auto session = std::make_unique<Session>(m_device, parseBlob(m_blob));
    ++m_sessionsOpened;
    return session;
}

SecretBytes TpmKey::ecdhZGen(std::span<const std::uint8_t, publicKeySize> peerPoint) const
{
    if (peerPoint[0] != 0x04)
        throw TpmError(TpmError::Kind::failed, "The sealed value carries a malformed public key.");
    TPM2B_ECC_POINT inPoint {};
    inPoint.point.x.size = coordinateSize;
    std::memcpy(inPoint.point.x.buffer, peerPoint.data() + 1, coordinateSize);
    inPoint.point.y.size = coordinateSize;
    std::memcpy(inPoint.point.y.buffer, peerPoint.data() + 1 + coordinateSize, coordinateSize);

    std::lock_guard lock(m_mutex);
    if (m_openBatches == 0)
        return openSessionLocked()->zgen(inPoint);
    if (m_kept) {
        try {
            return m_kept->zgen(inPoint);
        } catch (const TpmError&) {
            // Whatever broke (a TPM reset lost the handles, the connection
            // dropped), the kept session is done for; one fresh try decides.
            // An error that is the point's own costs that one try more.
            m_kept.reset();
        }
    }
    m_kept = openSessionLocked();
    return m_kept->zgen(inPoint);
}

SealingBatch TpmKey::beginBatch() const
{
    std::lock_guard lock(m_mutex);
    auto batch = std::make_unique<Batch>(*this, m_generation);
    ++m_openBatches;
    return SealingBatch(std::move(batch));
}

void TpmKey::endBatch(std::uint64_t generation) const noexcept
{
    std::lock_guard lock(m_mutex);
    if (generation != m_generation || --m_openBatches > 0)
        return;
    m_kept.reset();
}

void TpmKey::endBatches() const noexcept
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_openBatches = 0;
    m_kept.reset();
}

std::uint64_t TpmKey::sessionsOpened() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionsOpened;
}

} // namespace quillvane
