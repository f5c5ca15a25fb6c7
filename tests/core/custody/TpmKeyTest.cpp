// TpmKey against a real (software) TPM: creation, loading, the DH step,
// refusal of foreign and damaged blobs, and that nothing stays loaded.

#include "crypto/P256PrivateKey.h"
#include "custody/TpmError.h"
#include "custody/TpmKey.h"
#include "support/Swtpm.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace quillvane {
namespace {

using testing::Swtpm;
using testing::TemporaryDirectory;

// Each test gets its own temporary directory with swtpm state under dir/tpm. tpm is a unique_ptr
// so a test can destroy it and start a fresh process over the same state.
class TpmKeyTest : public ::testing::Test
{
protected:
    TemporaryDirectory dir {"quillvane-tpm"};
    std::unique_ptr<Swtpm> tpm = std::make_unique<Swtpm>(dir.path() / "tpm");
};

TEST_F(TpmKeyTest, CreatedKeyLoadsWithItsPublicPoint)
{
    // Two loads of one blob must give the same public point, and blob() must return the bytes
    // loaded. 0x04 is the SEC1 prefix of an uncompressed point.
    const auto blob = TpmKey::create(tpm->device());
    const TpmKey first(tpm->device(), blob);
    const TpmKey second(tpm->device(), blob);
    EXPECT_EQ(first.publicKey().uncompressed()[0], 0x04);
    EXPECT_EQ(first.publicKey(), second.publicKey());
    EXPECT_EQ(first.blob(), blob);

    // Each create is expected to produce a new key, so a second blob yields a different point.
    const TpmKey other(tpm->device(), TpmKey::create(tpm->device()));
    EXPECT_NE(other.publicKey(), first.publicKey());
}

TEST_F(TpmKeyTest, ZGenMatchesSoftwareEcdhFromTheOtherSide)
{
    const TpmKey key(tpm->device(), TpmKey::create(tpm->device()));
    // Three rounds, each with a fresh software ephemeral key. The TPM side and the software side
    // must agree on the 32-byte P-256 X coordinate.
    for (int i = 0; i < 3; ++i) {
        const auto ephemeral = P256PrivateKey::generate();
        const auto fromTpm = key.sharedSecretX(ephemeral.publicKey());
        const auto fromSoftware = ephemeral.sharedSecretX(key.publicKey());
        ASSERT_EQ(fromTpm.count(), 32u);
        EXPECT_TRUE(fromTpm.isEqual(fromSoftware));
    }
}

TEST_F(TpmKeyTest, EveryOperationFlushesWhatItLoaded)
{
    // swtpm holds three transient objects and has no resource manager: one
    // leaked primary or key per operation would fail within two rounds.
    const auto blob = TpmKey::create(tpm->device());
    const TpmKey key(tpm->device(), blob);
    // Eight operations would exhaust three transient slots if anything leaked. Zero loaded handles
    // afterwards shows each operation flushed.
    for (int i = 0; i < 8; ++i)
        key.sharedSecretX(P256PrivateKey::generate().publicKey());
    EXPECT_EQ(tpm->loadedHandles(), 0u);
}

TEST_F(TpmKeyTest, KeySurvivesARestartOfTheSameTpm)
{
    const auto blob = TpmKey::create(tpm->device());
    const auto before = TpmKey(tpm->device(), blob).publicKey();
    // Destroying the Swtpm and starting another over the same directory acts as a restart. The
    // blob must reload with the same point and still agree with software ECDH against the earlier
    // point.
    tpm.reset();
    tpm = std::make_unique<Swtpm>(dir.path() / "tpm");
    const TpmKey after(tpm->device(), blob);
    EXPECT_EQ(after.publicKey(), before);
    const auto ephemeral = P256PrivateKey::generate();
    EXPECT_TRUE(after.sharedSecretX(ephemeral.publicKey()).isEqual(ephemeral.sharedSecretX(before)));
}

TEST_F(TpmKeyTest, AnotherTpmRefusesTheBlob)
{
    const auto blob = TpmKey::create(tpm->device());
    // The second swtpm has its own state directory. The blob must be refused with kind foreignKey
    // and a message naming another TPM.
    const Swtpm otherTpm(dir.path() / "other-tpm");
    try {
        TpmKey key(otherTpm.device(), blob);
        FAIL() << "another TPM loaded the key";
    } catch (const TpmError& e) {
        EXPECT_EQ(e.kind(), TpmError::Kind::foreignKey) << e.what();
        EXPECT_NE(std::string(e.what()).find("another TPM"), std::string::npos) << e.what();
    }
}

// Every structurally damaged blob must raise a TpmError of kind malformedKey rather than load. The
// empty, truncated, extended and filler cases all change the bytes the parser sees.
TEST_F(TpmKeyTest, DamagedBlobsAreRefusedAsMalformed)
{
    const auto blob = TpmKey::create(tpm->device());
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", {blob.begin(), blob.end() - 1}},
        {"trailing byte", [&] { auto b = blob; b.push_back(0); return b; }()},
        {"garbage", std::vector<std::uint8_t>(200, 0xAB)},
    };
    for (const auto& c : cases) {
        try {
            TpmKey key(tpm->device(), c.bytes);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const TpmError& e) {
            EXPECT_EQ(e.kind(), TpmError::Kind::malformedKey) << c.name << ": " << e.what();
        }
    }
}

TEST_F(TpmKeyTest, AlteredPrivatePartFailsTheTpmIntegrityCheck)
{
    auto blob = TpmKey::create(tpm->device());
    blob[blob.size() - 5] ^= 0x01; // inside the encrypted private area
    // The length is unchanged, so any TpmError kind is accepted here, not only malformedKey.
    EXPECT_THROW(TpmKey(tpm->device(), blob), TpmError);
}

TEST_F(TpmKeyTest, PointOffTheCurveIsRefusedByTheTpm)
{
    const TpmKey key(tpm->device(), TpmKey::create(tpm->device()));
    auto point = key.publicKey().uncompressed();
    // Index 64 is the last byte of Y in the 65-byte uncompressed form, so flipping a bit moves the
    // point off the curve. The raw bytes go straight to ecdhZGen for the TPM to refuse.
    point[64] ^= 0x01;
    EXPECT_THROW(key.ecdhZGen(point), TpmError);
}

// A missing device path is expected to be unusable with a "no TPM device" detail, and an swtpm
// address with nothing answering is unusable with some detail. Only the default TCTI on a machine
// without /dev/tpmrm0 is expected to be absent.
TEST(TpmDeviceTest, ProbeTellsWhatIsThere)
{
    TemporaryDirectory dir {"quillvane-tpm"};
    const Swtpm tpm(dir.path() / "tpm");
    EXPECT_TRUE(tpm.device().probe().isAvailable());

    const auto missing = TpmDevice("device:" + (dir.path() / "tpmrm9").string()).probe();
    EXPECT_EQ(missing.status, TpmProbe::Status::unusable);
    EXPECT_NE(missing.detail.find("no TPM device"), std::string::npos) << missing.detail;

    const auto silent = TpmDevice("swtpm:host=127.0.0.1,port=1").probe();
    EXPECT_EQ(silent.status, TpmProbe::Status::unusable);
    EXPECT_FALSE(silent.detail.empty());

    // The guard skips the absent check on machines that have the device, where the default probe
    // would find it.
    if (!std::filesystem::exists("/dev/tpmrm0")) {
        EXPECT_EQ(TpmDevice(TpmDevice::defaultTcti).probe().status, TpmProbe::Status::absent);
    }
}

// An empty value falls back to the default, the same as an unset one. The process environment is
// changed, so the variable is unset again at the end.
TEST(TpmDeviceTest, TctiComesFromTheApplicationsOwnVariable)
{
    ::unsetenv(TpmDevice::environmentVariable);
    EXPECT_EQ(TpmDevice::fromEnvironment().tcti(), "device:/dev/tpmrm0");
    ::setenv(TpmDevice::environmentVariable, "swtpm:host=127.0.0.1,port=4000", 1);
    EXPECT_EQ(TpmDevice::fromEnvironment().tcti(), "swtpm:host=127.0.0.1,port=4000");
    ::setenv(TpmDevice::environmentVariable, "", 1);
    EXPECT_EQ(TpmDevice::fromEnvironment().tcti(), "device:/dev/tpmrm0");
    ::unsetenv(TpmDevice::environmentVariable);
}

} // namespace
} // namespace quillvane
