#include "crypto/CryptoError.h"
#include "crypto/HPKEEnvelope.h"
#include "crypto/SoftwareSealer.h"
#include "core/crypto/Hex.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <thread>

using namespace quillvane;
using quillvane::test::bytesOf;
using quillvane::test::fromHex;
using quillvane::test::toHex;

namespace {

const std::string blobA = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
const std::string blobB = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";

// ---- RFC 9180 test vectors for this suite ---------------------------------

std::vector<nlohmann::json> loadVectors()
{
    std::ifstream in(QUILLVANE_TESTDATA_DIR "/hpke/vectors-p256-sha256-aes256gcm.json");
    if (!in)
        return {};
    return nlohmann::json::parse(in).get<std::vector<nlohmann::json>>();
}

class Rfc9180Vector : public testing::TestWithParam<nlohmann::json>
{
protected:
    std::vector<std::uint8_t> field(const char* name) const { return fromHex(GetParam().at(name).get<std::string>()); }
    std::vector<std::uint8_t> firstEncryption(const char* name) const
    {
        return fromHex(GetParam().at("encryptions").at(0).at(name).get<std::string>());
    }
};

TEST_P(Rfc9180Vector, IsForThisSuite)
{
    EXPECT_EQ(GetParam().at("mode"), 0);
    EXPECT_EQ(GetParam().at("kem_id"), 0x10);
    EXPECT_EQ(GetParam().at("kdf_id"), 1);
    EXPECT_EQ(GetParam().at("aead_id"), 2);
}

TEST_P(Rfc9180Vector, DeriveKeyPairGivesTheVectorsKeys)
{
    const auto ephemeral = HPKEEnvelope::deriveKeyPair(field("ikmE"));
    EXPECT_EQ(toHex(ephemeral.publicKey().uncompressed()), toHex(field("pkEm")));
    EXPECT_EQ(ephemeral.publicKey(), P256PrivateKey::fromScalar(field("skEm")).publicKey());
    const auto recipient = HPKEEnvelope::deriveKeyPair(field("ikmR"));
    EXPECT_EQ(toHex(recipient.publicKey().uncompressed()), toHex(field("pkRm")));
    EXPECT_EQ(recipient.publicKey(), P256PrivateKey::fromScalar(field("skRm")).publicKey());
}

TEST_P(Rfc9180Vector, SenderReproducesEncKeyScheduleAndFirstCiphertext)
{
    const auto recipient = P256PublicKey::fromUncompressed(field("pkRm"));
    const auto ephemeral = HPKEEnvelope::deriveKeyPair(field("ikmE"));
    const auto sender = HPKEEnvelope::setupBaseSender(recipient, field("info"), ephemeral);

    EXPECT_EQ(toHex(sender.enc), toHex(field("enc")));
    EXPECT_EQ(toHex(sender.context.sharedSecret.view()), toHex(field("shared_secret")));
    EXPECT_EQ(toHex(sender.context.key.view()), toHex(field("key")));
    EXPECT_EQ(toHex(sender.context.baseNonce), toHex(field("base_nonce")));
    EXPECT_EQ(toHex(firstEncryption("nonce")), toHex(field("base_nonce")));
    EXPECT_EQ(toHex(sender.context.sealFirst(firstEncryption("aad"), firstEncryption("pt"))),
              toHex(firstEncryption("ct")));
}

TEST_P(Rfc9180Vector, RecipientOpensTheFirstEncryptionWithSkRm)
{
    const auto recipient = P256PrivateKey::fromScalar(field("skRm"));
    const auto context = HPKEEnvelope::setupBaseReceiver(field("enc"), recipient, field("info"));

    EXPECT_EQ(toHex(context.sharedSecret.view()), toHex(field("shared_secret")));
    EXPECT_EQ(toHex(context.key.view()), toHex(field("key")));
    EXPECT_EQ(toHex(context.baseNonce), toHex(field("base_nonce")));
    const SecretBytes plaintext = context.openFirst(firstEncryption("aad"), firstEncryption("ct"));
    EXPECT_EQ(toHex(plaintext.view()), toHex(firstEncryption("pt")));
    // The associated data is authenticated too.
    EXPECT_THROW(context.openFirst({}, firstEncryption("ct")), CryptoError);
}

INSTANTIATE_TEST_SUITE_P(OfficialVectors, Rfc9180Vector, testing::ValuesIn(loadVectors()),
                         [](const testing::TestParamInfo<nlohmann::json>& info) {
                             return "vector" + std::to_string(info.index);
                         });

TEST(Rfc9180Vectors, ArePresent)
{
    EXPECT_FALSE(loadVectors().empty()) << "missing " QUILLVANE_TESTDATA_DIR "/hpke";
}

// ---- The envelope as the vault uses it -------------------------------------

TEST(HPKEEnvelope, InfoIsTheFourteenCharacterLabelThenTheBlobId)
{
    const auto info = HPKEEnvelope::info(blobA);
    ASSERT_EQ(info.size(), 50u);
    const std::string text(info.begin(), info.end());
    EXPECT_EQ(text.substr(0, 14), HPKEEnvelope::infoLabel);
    EXPECT_EQ(text[13], '.');
    EXPECT_EQ(text.substr(14), blobA);
}

struct RoundTripCase
{
    std::string name;
    std::string plaintext;
};

class HPKERoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(HPKERoundTrip, SealThenOpenGivesThePlaintextBack)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    const auto info = HPKEEnvelope::info(blobA);
    const SealedSecret sealed = sealer.seal(bytesOf(GetParam().plaintext), info);

    ASSERT_EQ(sealed.encapsulatedKey.size(), 65u);
    EXPECT_EQ(sealed.encapsulatedKey[0], 0x04);
    EXPECT_EQ(sealed.ciphertext.size(), GetParam().plaintext.size() + 16);
    const SecretBytes opened = sealer.open(sealed, info);
    EXPECT_TRUE(opened.isEqual(SecretBytes::fromText(GetParam().plaintext)));
}

INSTANTIATE_TEST_SUITE_P(
    Values, HPKERoundTrip,
    testing::Values(RoundTripCase{"empty", ""}, RoundTripCase{"oneByte", "x"},
                    RoundTripCase{"sixtyFourKiB", std::string(64 * 1024, '\xA5')},
                    RoundTripCase{"multiLineUtf8", "-----BEGIN KEY-----\nmật khẩu 🔑\r\nzweite Zeile ✓\n\n"}),
    [](const auto& info) { return info.param.name; });

TEST(HPKEEnvelope, SealingTwiceGivesDifferentEnvelopesThatBothOpen)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    const auto info = HPKEEnvelope::info(blobA);
    const auto plaintext = bytesOf("sk_live_51Hx");
    const SealedSecret first = sealer.seal(plaintext, info);
    const SealedSecret second = sealer.seal(plaintext, info);

    EXPECT_NE(first.encapsulatedKey, second.encapsulatedKey);
    EXPECT_NE(first.ciphertext, second.ciphertext);
    EXPECT_EQ(sealer.open(first, info).string(), "sk_live_51Hx");
    EXPECT_EQ(sealer.open(second, info).string(), "sk_live_51Hx");
}

TEST(HPKEEnvelope, OpensOnlyUnderItsOwnBlobIdAndKey)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    const SealedSecret sealed = sealer.seal(bytesOf("value"), HPKEEnvelope::info(blobA));

    EXPECT_THROW(sealer.open(sealed, HPKEEnvelope::info(blobB)), CryptoError);
    EXPECT_THROW(sealer.open(sealed, {}), CryptoError);
    SoftwareSealer otherKey(P256PrivateKey::generate());
    EXPECT_THROW(otherKey.open(sealed, HPKEEnvelope::info(blobA)), CryptoError);
    // A failed open leaves nothing behind: the right one still works.
    EXPECT_EQ(sealer.open(sealed, HPKEEnvelope::info(blobA)).string(), "value");
}

TEST(HPKEEnvelope, EverySingleBitFlipOfEncOrCiphertextFails)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    const auto info = HPKEEnvelope::info(blobA);
    const SealedSecret sealed = sealer.seal(bytesOf("ghp_16C7e42F292c6912E7710c838347Ae178B4a"), info);

    int flips = 0;
    for (auto member : {&SealedSecret::encapsulatedKey, &SealedSecret::ciphertext}) {
        for (std::size_t i = 0; i < (sealed.*member).size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                SealedSecret altered = sealed;
                (altered.*member)[i] ^= std::uint8_t(1 << bit);
                EXPECT_THROW(sealer.open(altered, info), CryptoError) << "byte " << i << " bit " << bit;
                ++flips;
            }
        }
    }
    EXPECT_EQ(flips, int(65 + sealed.ciphertext.size()) * 8);
}

struct MalformedCase
{
    std::string name;
    std::vector<std::uint8_t> encapsulatedKey;
    std::size_t ciphertextSize;
    CryptoError::Code expected;
};

class HPKEMalformed : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(HPKEMalformed, FailsCleanly)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    const auto info = HPKEEnvelope::info(blobA);
    SealedSecret sealed = sealer.seal(bytesOf("value"), info);
    if (!GetParam().encapsulatedKey.empty())
        sealed.encapsulatedKey = GetParam().encapsulatedKey;
    sealed.ciphertext.resize(std::min(sealed.ciphertext.size(), GetParam().ciphertextSize));
    try {
        (void)sealer.open(sealed, info);
        FAIL() << "opened";
    } catch (const CryptoError& e) {
        EXPECT_EQ(e.code(), GetParam().expected) << e.what();
    }
}

std::vector<std::uint8_t> withPrefix(std::uint8_t prefix, std::size_t size, std::uint8_t fill)
{
    std::vector<std::uint8_t> bytes(size, fill);
    bytes[0] = prefix;
    return bytes;
}

// The generator's point G, uncompressed, and its compressed form.
const auto generatorPoint = fromHex("046b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296"
                                    "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5");

std::vector<std::uint8_t> offCurve()
{
    auto bytes = generatorPoint;
    bytes[64] ^= 1;
    return bytes;
}

std::vector<std::uint8_t> hybridForm()
{
    auto bytes = generatorPoint;
    bytes[0] = 0x07; // hybrid encoding with odd y, same point
    return bytes;
}

std::vector<std::uint8_t> xBeyondTheField()
{
    auto bytes = withPrefix(0x04, 65, 0xFF);
    return bytes;
}

const auto invalidKey = CryptoError::Code::invalidPublicKey;

INSTANTIATE_TEST_SUITE_P(
    Cases, HPKEMalformed,
    testing::Values(MalformedCase{"encTooShort", std::vector<std::uint8_t>(64, 0x04), 100, invalidKey},
                    MalformedCase{"encTooLong", withPrefix(0x04, 66, 0x11), 100, invalidKey},
                    MalformedCase{"encCompressed", withPrefix(0x02, 33, 0x11), 100, invalidKey},
                    MalformedCase{"encHybrid", hybridForm(), 100, invalidKey},
                    MalformedCase{"encPointAtInfinity", {0x00}, 100, invalidKey},
                    MalformedCase{"encAllZeroCoordinates", withPrefix(0x04, 65, 0x00), 100, invalidKey},
                    MalformedCase{"encOffTheCurve", offCurve(), 100, invalidKey},
                    MalformedCase{"encCoordinatesBeyondTheField", xBeyondTheField(), 100, invalidKey},
                    MalformedCase{"ciphertextEmpty", {}, 0, CryptoError::Code::invalidParameter},
                    MalformedCase{"ciphertextShorterThanTag", {}, 15, CryptoError::Code::invalidParameter},
                    MalformedCase{"ciphertextOnlyTheTag", {}, 16, CryptoError::Code::authenticationFailure},
                    MalformedCase{"encValidButForeign", generatorPoint, 100,
                                  CryptoError::Code::authenticationFailure}),
    [](const auto& info) { return info.param.name; });

TEST(P256Keys, PublicKeyImportAcceptsAPointOnTheCurve)
{
    EXPECT_EQ(P256PublicKey::fromUncompressed(generatorPoint).uncompressed()[0], 0x04);
    // The scalar 1 has G as its public key.
    std::vector<std::uint8_t> one(32, 0);
    one[31] = 1;
    EXPECT_EQ(toHex(P256PrivateKey::fromScalar(one).publicKey().uncompressed()), toHex(generatorPoint));
}

TEST(P256Keys, ScalarsOutsideOneToOrderMinusOneAreRefused)
{
    const auto order = fromHex("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551");
    auto orderMinusOne = order;
    orderMinusOne[31] -= 1;
    EXPECT_NO_THROW(P256PrivateKey::fromScalar(orderMinusOne));
    for (const auto& bad : {std::vector<std::uint8_t>(32, 0), order, std::vector<std::uint8_t>(32, 0xFF),
                            std::vector<std::uint8_t>(31, 1), std::vector<std::uint8_t>(33, 1)})
        EXPECT_THROW(P256PrivateKey::fromScalar(bad), CryptoError) << toHex(bad);
}

TEST(SoftwareSealer, AuthenticationSessionsAndBatchesAreNoOps)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    SecretSealing& sealing = sealer;
    const auto info = HPKEEnvelope::info(blobA);
    const SealedSecret sealed = sealing.seal(bytesOf("v"), info);
    EXPECT_NO_THROW(sealing.beginAuthenticationSession());
    sealing.endAuthenticationSession();
    const SealingBatch batch = sealing.beginBatch();
    EXPECT_EQ(sealing.open(sealed, info).string(), "v");
}

TEST(SoftwareSealer, OneSealerServesSeveralThreads)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                const std::string value = "thread " + std::to_string(t) + " value " + std::to_string(i);
                const auto info = HPKEEnvelope::info(value);
                try {
                    if (sealer.open(sealer.seal(bytesOf(value), info), info).string() != value)
                        ++failures[t];
                } catch (...) {
                    ++failures[t];
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
