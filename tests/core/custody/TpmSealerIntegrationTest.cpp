// The sealer end to end: key blob in gnome-keyring on a private session bus,
// key in a private swtpm, presence from a double (polkit has its own test).

#include "PresenceDouble.h"

#include "crypto/CryptoError.h"
#include "crypto/HPKEEnvelope.h"
#include "custody/KeychainStore.h"
#include "custody/TpmError.h"
#include "custody/TpmKey.h"
#include "custody/TpmSealer.h"
#include "KeyringEnvironment.h"
#include "support/Swtpm.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <memory>

namespace quillvane {
namespace {

using testing::PresenceDouble;
using testing::SessionBus;
using testing::Swtpm;
using testing::TemporaryDirectory;

// Registered during static initialisation so gtest sets up the keyring environment before any
// test. The returned pointer is never used.
[[maybe_unused]] const auto* const keyringEnvironment
    = ::testing::AddGlobalTestEnvironment(new testing::KeyringEnvironment);

// The real store, counting what is written through it.
class CountingKeychain final : public KeychainStoring
{
public:
    // Counts only writeMasterKeyBlob calls, which is how the tests tell creating a key from
    // loading one. Reads and deletes pass straight through.
    int writes = 0;
    std::optional<std::vector<std::uint8_t>> readMasterKeyBlob() override { return m_store.readMasterKeyBlob(); }
    void writeMasterKeyBlob(std::span<const std::uint8_t> blob) override
    {
        ++writes;
        m_store.writeMasterKeyBlob(blob);
    }
    void deleteMasterKeyBlob() override { m_store.deleteMasterKeyBlob(); }

private:
    KeychainStore m_store;
};

class TpmSealerIntegrationTest : public ::testing::Test
{
protected:
    // Deleting the stored blob before and after every test makes each start on the first-run path
    // and leaves nothing for the next test.
    void SetUp() override { KeychainStore().deleteMasterKeyBlob(); }
    void TearDown() override { KeychainStore().deleteMasterKeyBlob(); }

    // The sealer loads a TpmKey from blob on the given swtpm, uses a 30-second reuse window and
    // shares the fixture's presence double.
    std::unique_ptr<TpmSealer> sealerOver(const Swtpm& tpm, const std::vector<std::uint8_t>& blob)
    {
        return std::make_unique<TpmSealer>(std::make_shared<TpmKey>(tpm.device(), blob), blob,
                                           TpmSealer::Configuration {30, "unlock your vault"}, presence,
                                           systemClock());
    }

    TemporaryDirectory dir {"quillvane-sealer"};
    std::shared_ptr<PresenceDouble> presence = std::make_shared<PresenceDouble>();
    const std::vector<std::uint8_t> info = HPKEEnvelope::info("0F6E8B1D-3C2A-4E59-8D7B-9A1C2E3F4B5D");
    const std::vector<std::uint8_t> value {'h', 'u', 'n', 't', 'e', 'r', '2'};
};

TEST_F(TpmSealerIntegrationTest, FirstRunCreatesAndStoresTheKeySecondRunOnlyLoadsIt)
{
    std::vector<std::uint8_t> firstBlob;
    P256PublicKey::Uncompressed firstKey {};
    {
        const Swtpm tpm(dir.path() / "tpm");
        CountingKeychain keychain;
        firstBlob = TpmSealer::loadOrCreateKeyBlob(keychain, tpm.device());
        EXPECT_EQ(keychain.writes, 1);
        EXPECT_EQ(KeychainStore().readMasterKeyBlob(), firstBlob);
        // The three-argument constructor takes the blob, configuration and device, and loads the
        // key itself.
        firstKey = TpmSealer(firstBlob, {30, "unlock your vault"}, tpm.device()).publicKey().uncompressed();
    }
    // The next launch: same TPM state, same keyring.
    const Swtpm tpm(dir.path() / "tpm");
    CountingKeychain keychain;
    const auto secondBlob = TpmSealer::loadOrCreateKeyBlob(keychain, tpm.device());
    EXPECT_EQ(keychain.writes, 0);
    EXPECT_EQ(secondBlob, firstBlob);
    EXPECT_EQ(TpmSealer(secondBlob, {30, "unlock your vault"}, tpm.device()).publicKey().uncompressed(), firstKey);
}

TEST_F(TpmSealerIntegrationTest, ValueSealedToTheTpmKeyOpensOnlyOnThatTpm)
{
    const Swtpm tpm(dir.path() / "tpm");
    CountingKeychain keychain;
    const auto blob = TpmSealer::loadOrCreateKeyBlob(keychain, tpm.device());
    const auto sealer = sealerOver(tpm, blob);
    const auto sealed = sealer->seal(value, info);
    EXPECT_TRUE(sealer->open(sealed, info).isEqual(SecretBytes(value)));
    EXPECT_EQ(presence->prompts(), 1);

    const Swtpm otherTpm(dir.path() / "other-tpm");
    try {
        // The sealer constructor must refuse a foreign blob with the same kind as TpmKey does.
        TpmSealer elsewhere(blob, {30, "unlock your vault"}, otherTpm.device());
        FAIL() << "another TPM accepted the key blob";
    } catch (const TpmError& e) {
        EXPECT_EQ(e.kind(), TpmError::Kind::foreignKey) << e.what();
    }
}

TEST_F(TpmSealerIntegrationTest, WithoutTheStoredBlobANewKeyIsMadeAndOldValuesStayClosed)
{
    const Swtpm tpm(dir.path() / "tpm");
    CountingKeychain keychain;
    const auto oldBlob = TpmSealer::loadOrCreateKeyBlob(keychain, tpm.device());
    const auto sealed = sealerOver(tpm, oldBlob)->seal(value, info);

    // Deleting through the counting keychain drops the stored blob, so the next call creates and
    // writes a new key, making two writes in all. The old value must then fail to open under the
    // new key.
    keychain.deleteMasterKeyBlob();
    const auto newBlob = TpmSealer::loadOrCreateKeyBlob(keychain, tpm.device());
    EXPECT_NE(newBlob, oldBlob);
    EXPECT_EQ(keychain.writes, 2);
    EXPECT_THROW(sealerOver(tpm, newBlob)->open(sealed, info), CryptoError);
}

} // namespace
} // namespace quillvane
