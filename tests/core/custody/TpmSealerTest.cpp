// The sealer's reuse window and its handling of prompts, with a software key,
// a presence double and a clock the test moves.

#include "PresenceDouble.h"

#include "crypto/CryptoError.h"
#include "crypto/HPKEEnvelope.h"
#include "crypto/P256PrivateKey.h"
#include "custody/AuthenticationError.h"
#include "custody/TpmSealer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <variant>

namespace quillvane {
namespace {

using namespace std::chrono;
using testing::PresenceDouble;

// start is declared after now, so it copies the initial day. advanceTo sets now absolutely from
// start, truncated to milliseconds, not relative to the current now. For example, advanceTo(1.5)
// gives start + 1500 ms, and advanceTo(99) after advanceTo(100) moves the clock backwards.
struct ManualClock
{
    Timestamp now {sys_days {2024y / 3 / 5}};
    void advanceTo(double seconds) { now = start + duration_cast<milliseconds>(duration<double>(seconds)); }
    Timestamp start = now;
};

// presence and clock are declared before sealer because makeSealer reads the double and captures
// this for the clock. The default reuse window is 60 seconds.
class TpmSealerTest : public ::testing::Test
{
protected:
    std::shared_ptr<PresenceDouble> presence = std::make_shared<PresenceDouble>();
    ManualClock clock;
    std::unique_ptr<TpmSealer> sealer = makeSealer(60);
    const std::vector<std::uint8_t> info = HPKEEnvelope::info("5D3A1C4E-0B7F-4A51-9E2D-6C8B0F1A2E3D");
    const std::vector<std::uint8_t> plaintext {'s', '3', 'c', 'r', '3', 't'};

    std::unique_ptr<TpmSealer> makeSealer(double reuseDuration)
    {
        // A software P256PrivateKey stands in for the TPM key with a placeholder blob. The
        // sealer's time comes from the lambda, so moving clock.now steers it.
        return std::make_unique<TpmSealer>(std::make_shared<P256PrivateKey>(P256PrivateKey::generate()),
                                           std::vector<std::uint8_t> {1, 2, 3},
                                           TpmSealer::Configuration {reuseDuration, "unlock your vault"}, presence,
                                           [this] { return clock.now; });
    }

    // Opens one value and says whether that took a prompt.
    bool openPrompted()
    {
        const int before = presence->prompts();
        // Each call seals afresh and then opens, so exactly one open is measured. The prompt count
        // before and after tells whether that open asked.
        const auto opened = sealer->open(sealer->seal(plaintext, info), info);
        EXPECT_TRUE(opened.isEqual(SecretBytes(plaintext)));
        return presence->prompts() > before;
    }
};

// One row of the reuse table: what happens at which second, and whether an
// open there must prompt.
struct Step
{
    // Rows are written as aggregates, for example {A::open, 59, false}. at is an absolute second
    // from the clock's start.
    enum class Action { begin, open, end, setReuse } action;
    double at = 0;
    bool prompts = false;
    double value = 0; // for setReuse
};
struct WindowCase
{
    const char* name;
    double reuseDuration;
    std::vector<Step> steps;
};

class ReuseWindowTest : public TpmSealerTest, public ::testing::WithParamInterface<WindowCase>
{
};

using A = Step::Action;

// Each step first moves the clock to its absolute second and then acts. Only open rows check
// prompting.
TEST_P(ReuseWindowTest, PromptsExactlyWhereTheTableSays)
{
    sealer = makeSealer(GetParam().reuseDuration);
    for (const auto& step : GetParam().steps) {
        clock.advanceTo(step.at);
        switch (step.action) {
        case A::begin:
            sealer->beginAuthenticationSession();
            break;
        case A::open:
            EXPECT_EQ(openPrompted(), step.prompts) << "open at " << step.at << " s";
            break;
        case A::end:
            sealer->endAuthenticationSession();
            break;
        case A::setReuse:
            sealer->setReuseDuration(step.value);
            break;
        }
    }
}

// SixtySeconds: begin at 0 covers 59; 61 prompts and starts a new window, so 91 reuses.
// ReuseDoesNotExtendTheWindow: reusing at 30 leaves the window ending at 60, inclusive, so 60
// reuses and 60.001 prompts. NewDurationAppliesAtTheNextOpen: 10 s set at 1 s makes 30 s after
// begin too late. ClockGoingBackwardsPrompts: begin at 100, open at 99 prompts.
INSTANTIATE_TEST_SUITE_P(
    Table, ReuseWindowTest,
    ::testing::Values(
        WindowCase {"ZeroAlwaysPrompts", 0, {{A::begin, 0}, {A::open, 0, true}, {A::open, 0, true}}},
        WindowCase {"NegativeNeverReuses", -5, {{A::begin, 0}, {A::open, 1, true}}},
        WindowCase {"SixtySeconds",
                    60,
                    {{A::begin, 0}, {A::open, 59, false}, {A::open, 61, true}, {A::open, 91, false}}},
        WindowCase {"ReuseDoesNotExtendTheWindow",
                    60,
                    {{A::begin, 0}, {A::open, 30, false}, {A::open, 60, false}, {A::open, 60.001, true}}},
        WindowCase {"PromptedOpenStartsAWindow", 60, {{A::open, 0, true}, {A::open, 60, false}}},
        WindowCase {"EndForgetsTheWindow", 60, {{A::begin, 0}, {A::end, 1}, {A::open, 2, true}}},
        WindowCase {"NewDurationAppliesAtTheNextOpen",
                    60,
                    {{A::begin, 0}, {A::setReuse, 1, false, 10}, {A::open, 30, true}}},
        WindowCase {"ClockGoingBackwardsPrompts", 60, {{A::begin, 100}, {A::open, 99, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sealing must not prompt. The reason in the configuration is what the presence prompt receives on
// open.
TEST_F(TpmSealerTest, SealNeverPromptsAndThePromptCarriesTheReason)
{
    const auto sealed = sealer->seal(plaintext, info);
    EXPECT_EQ(presence->prompts(), 0);
    EXPECT_TRUE(sealer->open(sealed, info).isEqual(SecretBytes(plaintext)));
    EXPECT_EQ(presence->lastReason(), "unlock your vault");
}

// A refusal surfaces as AuthenticationFailed with the message verbatim, and a cancellation as
// AuthenticationCancelled. Neither may leave a window, so the open at 2 s prompts, making three
// prompts in all.
TEST_F(TpmSealerTest, RefusedOrCancelledPromptLeavesNoWindow)
{
    const auto sealed = sealer->seal(plaintext, info);
    presence->answerNext(PresenceResult::failed("Authentication failed."));
    try {
        sealer->open(sealed, info);
        FAIL() << "opened without presence";
    } catch (const AuthenticationFailed& e) {
        EXPECT_STREQ(e.what(), "Authentication failed.");
        EXPECT_FALSE(isUserCancellation(e));
    }
    presence->answerNext(PresenceResult::cancelled());
    clock.advanceTo(1);
    try {
        sealer->open(sealed, info);
        FAIL() << "opened without presence";
    } catch (const AuthenticationCancelled& e) {
        EXPECT_TRUE(isUserCancellation(e));
    }
    clock.advanceTo(2);
    EXPECT_TRUE(openPrompted());
    EXPECT_EQ(presence->prompts(), 3);
}

// The first begin is answered with success, because the script is empty, and opens a window at 0.
// The refusal at 10 must not clear it, so the open at 20 reuses.
TEST_F(TpmSealerTest, RefusedUnlockKeepsThePreviousWindow)
{
    sealer->beginAuthenticationSession();
    clock.advanceTo(10);
    presence->answerNext(PresenceResult::failed("Authentication failed."));
    EXPECT_THROW(sealer->beginAuthenticationSession(), AuthenticationFailed);
    clock.advanceTo(20);
    EXPECT_FALSE(openPrompted());
}

TEST_F(TpmSealerTest, EndingTheSessionCancelsAPromptThatIsShowing)
{
    const auto sealed = sealer->seal(plaintext, info);
    presence->holdUntilCancelled();
    // The open runs on another thread and blocks in the held prompt. waitUntilShowing makes the
    // session end land while that prompt is up, not before it starts.
    auto pending = std::async(std::launch::async, [&] { return sealer->open(sealed, info); });
    presence->waitUntilShowing();
    sealer->endAuthenticationSession();
    EXPECT_THROW(pending.get(), AuthenticationCancelled);
    // Nothing was kept from the cancelled prompt.
    EXPECT_TRUE(openPrompted());
}

// Locking while the unlock prompt shows: the prompt goes away and nothing
// is unlocked.
TEST_F(TpmSealerTest, EndingTheSessionCancelsAnUnlockPromptThatIsShowing)
{
    presence->holdUntilCancelled();
    // The unlock blocks in the held prompt on its own thread until ending the session cancels it.
    auto pending = std::async(std::launch::async, [&] { sealer->beginAuthenticationSession(); });
    presence->waitUntilShowing();
    sealer->endAuthenticationSession();
    EXPECT_THROW(pending.get(), AuthenticationCancelled);
    EXPECT_TRUE(openPrompted());
}

// Presence confirmed just as the vault locked: the value must not come out.
class LockDuringPrompt final : public PresencePrompt
{
public:
    // Set after the sealer is built, because the sealer takes this prompt at construction.
    // authenticate ends the session and still answers success, simulating a lock between
    // confirmation and use.
    TpmSealer* sealer = nullptr;
    PresenceResult authenticate(const std::string&, PresenceCancellation&) override
    {
        sealer->endAuthenticationSession();
        return PresenceResult::success();
    }
};

TEST_F(TpmSealerTest, SessionEndedWhilePromptingOpensNothing)
{
    auto racing = std::make_shared<LockDuringPrompt>();
    // An empty blob with a software key and a 60-second window.
    TpmSealer lockingSealer(std::make_shared<P256PrivateKey>(P256PrivateKey::generate()), {},
                            {60, "unlock your vault"}, racing, [this] { return clock.now; });
    racing->sealer = &lockingSealer;
    const auto sealed = lockingSealer.seal(plaintext, info);
    // Presence came back as success, yet the session ended during the prompt, so the open must
    // throw AuthenticationCancelled.
    EXPECT_THROW(lockingSealer.open(sealed, info), AuthenticationCancelled);
}

TEST_F(TpmSealerTest, UnlockConfirmedAsTheVaultLockedKeepsNothing)
{
    auto racing = std::make_shared<LockDuringPrompt>();
    TpmSealer lockingSealer(std::make_shared<P256PrivateKey>(P256PrivateKey::generate()), {},
                            {60, "unlock your vault"}, racing, [this] { return clock.now; });
    racing->sealer = &lockingSealer;
    EXPECT_THROW(lockingSealer.beginAuthenticationSession(), AuthenticationCancelled);
}

// The prompt comes first and succeeds, then decryption fails on the flipped ciphertext byte. No
// window may follow, so the next open prompts again.
TEST_F(TpmSealerTest, FailedOpeningAfterAPromptStartsNoWindow)
{
    auto sealed = sealer->seal(plaintext, info);
    sealed.ciphertext[0] ^= 0x01;
    EXPECT_THROW(sealer->open(sealed, info), CryptoError);
    EXPECT_EQ(presence->prompts(), 1);
    EXPECT_TRUE(openPrompted());
}

// Only the next prompt is held, so the open's prompt waits while the unlock's own prompt succeeds
// from the empty script. The unlock cancels the pending open and starts a window at 0, so the open
// at 5 reuses it.
TEST_F(TpmSealerTest, UnlockWhileAnOpenIsPromptingReplacesThatPrompt)
{
    const auto sealed = sealer->seal(plaintext, info);
    presence->holdUntilCancelled();
    auto pending = std::async(std::launch::async, [&] { return sealer->open(sealed, info); });
    presence->waitUntilShowing();
    sealer->beginAuthenticationSession();
    EXPECT_THROW(pending.get(), AuthenticationCancelled);
    clock.advanceTo(5);
    EXPECT_FALSE(openPrompted());
}

} // namespace
} // namespace quillvane
