// Sealing batches against a real (software) TPM: one connection and session
// for many opens, nesting, the end of a batch and of the authentication
// session, a TPM restart half-way, several threads, and a whole-vault
// export through the vault.

#include "PresenceDouble.h"

#include "crypto/HPKEEnvelope.h"
#include "custody/AuthenticationError.h"
#include "custody/TpmKey.h"
#include "custody/TpmSealer.h"
#include "data/AppDatabase.h"
#include "domain/SecretVault.h"
#include "domain/VaultBackup.h"
#include "models/Identifier.h"
#include "support/Swtpm.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quillvane {
namespace {

using testing::PresenceDouble;
using testing::Swtpm;
using testing::TemporaryDirectory;

// Members initialise in declaration order, and each one depends on the ones above it: the swtpm
// state lives under dir, the key is created on that swtpm, and the sealer needs key and presence.
// values seals four entries in its initialiser once the sealer exists.
class TpmBatchTest : public ::testing::Test
{
protected:
    struct Value
    {
        std::vector<std::uint8_t> info;
        SealedSecret sealed;
        std::string plaintext;
    };

    TemporaryDirectory dir {"quillvane-batch"};
    std::unique_ptr<Swtpm> tpm = std::make_unique<Swtpm>(dir.path() / "tpm");
    std::shared_ptr<TpmKey> key = std::make_shared<TpmKey>(tpm->device(), TpmKey::create(tpm->device()));
    std::shared_ptr<PresenceDouble> presence = std::make_shared<PresenceDouble>();
    // The configuration gives a 30-second reuse window and the reason passed to the presence
    // prompt. Within a test, one confirmed prompt can therefore cover every later open.
    std::shared_ptr<TpmSealer> sealer = std::make_shared<TpmSealer>(
        key, key->blob(), TpmSealer::Configuration {30, "unlock your vault"}, presence, systemClock());
    std::vector<Value> values = sealSome(4);

    // Each value gets its own info, built from a fresh identifier, so value i carries plaintext
    // "value i" under a distinct info. Sealing does not use the presence double.
    std::vector<Value> sealSome(int count)
    {
        std::vector<Value> sealed;
        for (int i = 0; i < count; ++i) {
            Value value {HPKEEnvelope::info(newIdentifier()), {}, "value " + std::to_string(i)};
            value.sealed = sealer->seal(SecretBytes::fromText(value.plaintext).view(), value.info);
            sealed.push_back(std::move(value));
        }
        return sealed;
    }

    // ASSERT_EQ inside a void helper returns only from the helper. A mismatch is recorded, but the
    // calling test carries on.
    void openAll()
    {
        for (const Value& value : values)
            ASSERT_EQ(sealer->open(value.sealed, value.info).string(), value.plaintext);
    }

    // Sessions the key opened since the test began.
    std::uint64_t sessions() const { return key->sessionsOpened() - m_sessionsBefore; }

private:
    // This baseline is declared after values, so it is taken after the four seals. sessions()
    // therefore counts only what opening costs.
    std::uint64_t m_sessionsBefore = key->sessionsOpened();
};

TEST_F(TpmBatchTest, ABatchOpensEveryValueInOneSession)
{
    // Beginning the authentication session first means all eight opens in the batch rely on that
    // single prompt.
    sealer->beginAuthenticationSession();
    {
        const SealingBatch batch = sealer->beginBatch();
        openAll();
        openAll();
        EXPECT_EQ(sessions(), 1u);
    }
    EXPECT_EQ(presence->prompts(), 1);
    // Kept objects are released at the batch's end, not at each open. The swtpm is expected to
    // hold no handles afterwards.
    EXPECT_EQ(tpm->loadedHandles(), 0u) << "the batch's end flushed what it kept";
}

TEST_F(TpmBatchTest, BatchesNestAndValuesStillOpenAfterTheOutermostEnds)
{
    SealingBatch outer = sealer->beginBatch();
    EXPECT_EQ(sessions(), 0u) << "a batch connects at its first use";
    {
        const SealingBatch inner = sealer->beginBatch();
        openAll();
    }
    openAll();
    EXPECT_EQ(sessions(), 1u) << "the inner batch's end kept the session";
    outer.end();
    EXPECT_EQ(tpm->loadedHandles(), 0u);

    openAll();
    // With no batch left, each of the four opens takes its own session: 1 + 4 = 5.
    EXPECT_EQ(sessions(), 1u + values.size()) << "one session per value again";
}

TEST_F(TpmBatchTest, TheBatchNeverSkipsAPrompt)
{
    // A zero reuse window makes every open prompt, giving four prompts. The batch still shares one
    // session across them, so the batch governs the TPM connection and not presence.
    sealer->setReuseDuration(0);
    const SealingBatch batch = sealer->beginBatch();
    openAll();
    EXPECT_EQ(presence->prompts(), int(values.size()));
    EXPECT_EQ(sessions(), 1u);
}

TEST_F(TpmBatchTest, EndingTheAuthenticationSessionClosesEveryBatch)
{
    SealingBatch before = sealer->beginBatch();
    openAll();
    sealer->endAuthenticationSession();
    EXPECT_EQ(tpm->loadedHandles(), 0u) << "closed while the batch is still held";

    openAll();
    // The first openAll prompted once and the window covered the rest. Ending the session cleared
    // the window, so the second openAll prompted again, for a total of 2.
    EXPECT_EQ(presence->prompts(), 2) << "the session ended, so the next open asked again";
    // The second openAll ran with the batch already closed, so it cost one session per value: 1 +
    // 4.
    EXPECT_EQ(sessions(), 1u + values.size()) << "the ended batch keeps nothing";

    // A batch begun afterwards is not ended by the stale one's end.
    const SealingBatch after = sealer->beginBatch();
    // before was already closed by endAuthenticationSession. Ending it now must leave after open,
    // so the two rounds that follow share one new session: 1 + 4 + 1 = 6, which equals 2 +
    // values.size().
    before.end();
    openAll();
    openAll();
    EXPECT_EQ(sessions(), 2u + values.size());
}

TEST_F(TpmBatchTest, ATpmRestartInTheMiddleOfABatchRecovers)
{
    const SealingBatch batch = sealer->beginBatch();
    openAll();
    tpm->restart(); // the kept connection and everything loaded are gone
    openAll();
    openAll();
    // One session before the restart and one opened after it. The second is then kept for the
    // third round.
    EXPECT_EQ(sessions(), 2u) << "one fresh session, kept in turn";
}

// The session is begun first, so neither thread prompts, and both threads share the same batch.
TEST_F(TpmBatchTest, ThreadsShareTheBatchAndLockingClosesItUnderThem)
{
    sealer->beginAuthenticationSession();
    SealingBatch batch = sealer->beginBatch();
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] { openAll(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(sessions(), 1u);

    // Locking while a thread keeps opening: every open either gives the
    // value or is cancelled, and nothing stays loaded.
    std::thread opener([&] {
        for (int round = 0; round < 3; ++round) {
            for (const Value& value : values) {
                try {
                    EXPECT_EQ(sealer->open(value.sealed, value.info).string(), value.plaintext);
                } catch (const AuthenticationCancelled&) {
                }
            }
        }
    });
    // This races with the opener thread. Each open may succeed or throw AuthenticationCancelled,
    // which is swallowed; any other outcome fails the test.
    sealer->endAuthenticationSession();
    opener.join();
    // The batch is ended after the session already closed it. The test expects nothing to stay
    // loaded either way.
    batch.end();
    EXPECT_EQ(tpm->loadedHandles(), 0u);
}

// Three items with two fields each give six sealed values. The snapshot opens them all through the
// vault on one session and one prompt.
TEST_F(TpmBatchTest, AWholeVaultExportOpensEveryValueInOneSession)
{
    SecretVault vault(AppDatabase::inMemory(), sealer);
    for (int i = 0; i < 3; ++i) {
        SecretItem item;
        item.id = newIdentifier();
        item.kind = SecretKind::login;
        item.title = "Login " + std::to_string(i);
        SecretFields fields;
        fields.emplace("password", SecretBytes::fromText("hunter" + std::to_string(i)));
        fields.emplace("notes", SecretBytes::fromText("note " + std::to_string(i)));
        vault.create(item, {}, fields);
    }
    const BackupPayload payload = VaultBackup::snapshot(vault);
    ASSERT_EQ(payload.items.size(), 3u);
    // The third item's password is expected at index 1 of its secrets, after notes, although it
    // was emplaced first.
    EXPECT_EQ(payload.items[2].secrets[1].value.string(), "hunter2");
    EXPECT_EQ(sessions(), 1u) << "six values, one session";
    EXPECT_EQ(presence->prompts(), 1);
}

} // namespace
} // namespace quillvane
