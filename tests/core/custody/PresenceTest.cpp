// Presence plumbing without any service: the mapping of polkit's answers,
// cancellation tokens and the cancellation test the application relies on.

#include "custody/AuthenticationError.h"
#include "custody/PolkitPresencePrompt.h"
#include "custody/PresenceCancellation.h"

#include <gtest/gtest.h>

#include <map>

namespace quillvane {
namespace {

using Outcome = PresenceResult::Outcome;

// One row of the polkit mapping table: the authorised and challenge flags and the details map
// handed to interpretResult, the outcome expected, and a fragment the message must contain. An
// empty fragment matches any message, because find("") returns 0.
struct PolkitAnswer
{
    const char* name;
    bool authorized;
    bool challenge;
    std::map<std::string, std::string> details;
    Outcome expected;
    const char* messagePart;
};

class PolkitResultMapping : public ::testing::TestWithParam<PolkitAnswer>
{
};

TEST_P(PolkitResultMapping, MapsToTheOutcome)
{
    const auto& answer = GetParam();
    // interpretResult is called statically, so the mapping is checked without a bus, an agent or a
    // prompt.
    const auto result = PolkitPresencePrompt::interpretResult(answer.authorized, answer.challenge, answer.details);
    EXPECT_EQ(result.outcome, answer.expected);
    EXPECT_NE(result.message.find(answer.messagePart), std::string::npos) << result.message;
}

// Each row's name field becomes its test name. Only a non-empty polkit.dismissed value is expected
// to count as a dismissal, and an extra retain flag does not change that. An unauthorised answer
// with the challenge flag still set is expected to report a missing agent rather than a plain
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Answers, PolkitResultMapping,
    ::testing::Values(
        PolkitAnswer {"Authorized", true, false, {}, Outcome::success, ""},
        PolkitAnswer {"Dismissed", false, false, {{"polkit.dismissed", "true"}}, Outcome::cancelled, ""},
        PolkitAnswer {"DismissedWithRetainFlag",
                      false,
                      false,
                      {{"polkit.dismissed", "true"}, {"polkit.retains_authorization_after_challenge", "1"}},
                      Outcome::cancelled,
                      ""},
        PolkitAnswer {"NotAuthorized", false, false, {}, Outcome::failed, "Authentication failed."},
        PolkitAnswer {"EmptyDismissedIsNoDismissal",
                      false,
                      false,
                      {{"polkit.dismissed", ""}},
                      Outcome::failed,
                      "Authentication failed."},
        PolkitAnswer {"ChallengeLeftMeansNoAgent", false, true, {}, Outcome::failed, "No polkit authentication agent"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three tokens cover three cases. Cancelling before setHandler runs the handler at once, so calls
// is 1. Setting it first and then cancelling twice runs it once, so calls is 2. Clearing it before
// cancel means it never runs, so calls stays 2.
TEST(PresenceCancellationTest, HandlerRunsOnceWhenCancelledBeforeOrAfterItIsSet)
{
    int calls = 0;
    PresenceCancellation early;
    early.cancel();
    early.setHandler([&] { ++calls; });
    EXPECT_EQ(calls, 1);

    PresenceCancellation late;
    late.setHandler([&] { ++calls; });
    late.cancel();
    late.cancel();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(late.isCancelled());

    PresenceCancellation cleared;
    cleared.setHandler([&] { ++calls; });
    cleared.clearHandler();
    cleared.cancel();
    EXPECT_EQ(calls, 2);
}

TEST(PresenceCancellationTest, PromptCancelledBeforeItStartsEndsAtOnce)
{
    // No bus is needed: the cancelled token stops the prompt before it
    // connects anywhere.
    PresenceCancellation cancellation;
    cancellation.cancel();
    EXPECT_EQ(PolkitPresencePrompt().authenticate("unlock your vault", cancellation).outcome, Outcome::cancelled);
}

// isUserCancellation must find AuthenticationCancelled directly or inside nested exceptions. A
// failure, an unrelated error and an empty exception_ptr all count as no cancellation.
TEST(UserCancellationTest, FoundAtAnyDepthOfNesting)
{
    EXPECT_TRUE(isUserCancellation(AuthenticationCancelled()));
    EXPECT_FALSE(isUserCancellation(AuthenticationFailed("Authentication failed.")));
    EXPECT_FALSE(isUserCancellation(std::runtime_error("disk full")));
    EXPECT_FALSE(isUserCancellation(std::exception_ptr()));

    // The chain below is runtime_error("vault") nesting runtime_error("sealer"), which nests the
    // AuthenticationCancelled. The cancellation is two levels down from what is caught.
    std::exception_ptr wrapped;
    try {
        try {
            try {
                throw AuthenticationCancelled();
            } catch (...) {
                std::throw_with_nested(std::runtime_error("sealer"));
            }
        } catch (...) {
            std::throw_with_nested(std::runtime_error("vault"));
        }
    } catch (...) {
        wrapped = std::current_exception();
    }
    EXPECT_TRUE(isUserCancellation(wrapped));
}

} // namespace
} // namespace quillvane
