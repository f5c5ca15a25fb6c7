// PolkitPresencePrompt against the real polkitd on a private system bus,
// with the check running as unprivileged test users (root is always
// authorised, so a check by root would prove nothing).

#include "custody/PolkitPresencePrompt.h"
#include "support/ChildProcess.h"
#include "support/PolkitRig.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace quillvane {
namespace {

using testing::ChildProcess;
using testing::PolkitRig;
using testing::TemporaryDirectory;

class PolkitEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (const auto why = PolkitRig::whyUnavailable()) {
            skipReason = *why;
            return;
        }
        dir = std::make_unique<TemporaryDirectory>("quillvane-polkit");
        ::chmod(dir->path().c_str(), 0755); // the test users write the probe's output here
        // The test users run the probe from here: the build tree may sit in
        // a folder they cannot enter (a checkout in a private directory).
        probe = dir->path() / "custody_presence_probe";
        std::filesystem::copy_file(QUILLVANE_PRESENCE_PROBE, probe);
        std::filesystem::permissions(probe, std::filesystem::perms(0755));
        rig = std::make_unique<PolkitRig>(dir->path(), QUILLVANE_POLKIT_ACTION_FILE);
    }
    void TearDown() override
    {
        rig.reset();
        dir.reset();
    }

    static inline std::string skipReason;
    static inline std::unique_ptr<TemporaryDirectory> dir;
    static inline std::filesystem::path probe;
    static inline std::unique_ptr<PolkitRig> rig;
};

[[maybe_unused]] const auto* const polkitEnvironment = ::testing::AddGlobalTestEnvironment(new PolkitEnvironment);

struct ProbeOutcome
{
    int exitCode;
    std::string output;
};

// Runs the probe as `user`, with DBUS_SYSTEM_BUS_ADDRESS pointing elsewhere:
// the prompt must not follow it.
ProbeOutcome probeAs(const std::string& user)
{
    const auto log = PolkitEnvironment::dir->path() / (user + ".out");
    std::filesystem::remove(log);
    ChildProcess probe({{"runuser", "-u", user, "--", PolkitEnvironment::probe.string()},
                        {{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus"}},
                        {},
                        std::nullopt,
                        log});
    const int code = probe.wait();
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    return {code, text.str()};
}

class PolkitPresencePromptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PolkitEnvironment::skipReason.empty())
            GTEST_SKIP() << PolkitEnvironment::skipReason;
    }
    PolkitRig& rig() { return *PolkitEnvironment::rig; }
};

TEST_F(PolkitPresencePromptTest, AuthorisedUserSucceeds)
{
    const auto outcome = probeAs(PolkitRig::yesUser);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "success\n");
}

TEST_F(PolkitPresencePromptTest, RefusedUserFailsAuthentication)
{
    const auto outcome = probeAs(PolkitRig::noUser);
    EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
    EXPECT_EQ(outcome.output, "failed: Authentication failed.\n");
}

TEST_F(PolkitPresencePromptTest, WithoutAnAgentTheFailureSaysSo)
{
    const auto outcome = probeAs(PolkitRig::askUser);
    EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("No polkit authentication agent is running"), std::string::npos)
        << outcome.output;
}

TEST_F(PolkitPresencePromptTest, MissingActionFileIsNamed)
{
    rig().stopPolkit();
    rig().removeAction();
    rig().startPolkit();
    const auto outcome = probeAs(PolkitRig::yesUser);
    rig().stopPolkit();
    rig().installAction();
    rig().startPolkit();
    EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("com.orvandel.zem-secret.unlock is not installed"), std::string::npos)
        << outcome.output;
}

TEST_F(PolkitPresencePromptTest, MissingPolkitAndMissingBusAreNamed)
{
    rig().stopPolkit();
    const auto noPolkit = probeAs(PolkitRig::yesUser);
    rig().stopBus();
    const auto noBus = probeAs(PolkitRig::yesUser);
    rig().startBus();
    rig().startPolkit();

    EXPECT_EQ(noPolkit.exitCode, 2) << noPolkit.output;
    EXPECT_NE(noPolkit.output.find("polkit is not running"), std::string::npos) << noPolkit.output;
    EXPECT_EQ(noBus.exitCode, 2) << noBus.output;
    EXPECT_NE(noBus.output.find("system message bus is not running"), std::string::npos) << noBus.output;
}

} // namespace
} // namespace quillvane
