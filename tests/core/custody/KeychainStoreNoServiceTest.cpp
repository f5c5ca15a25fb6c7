// KeychainStore on a session bus where no Secret Service runs: every
// operation fails with a reason the user can act on.

#include "custody/KeychainStore.h"
#include "custody/KeychainStoreError.h"
#include "support/SessionBus.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace quillvane {
namespace {

using testing::SessionBus;
using testing::TemporaryDirectory;

class BareBusEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_dir = std::make_unique<TemporaryDirectory>("quillvane-bus");
        m_bus = std::make_unique<SessionBus>(m_dir->path(), SessionBus::Keyring::none);
        m_bus->useForThisProcess();
    }
    void TearDown() override
    {
        m_bus.reset();
        m_dir.reset();
    }

private:
    std::unique_ptr<TemporaryDirectory> m_dir;
    std::unique_ptr<SessionBus> m_bus;
};

[[maybe_unused]] const auto* const bareBusEnvironment = ::testing::AddGlobalTestEnvironment(new BareBusEnvironment);

TEST(KeychainStoreWithoutService, EveryOperationNamesTheMissingSecretService)
{
    KeychainStore store;
    const std::vector<std::uint8_t> blob {1, 2, 3};
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"read", [&] { store.readMasterKeyBlob(); }},
        {"write", [&] { store.writeMasterKeyBlob(blob); }},
        {"delete", [&] { store.deleteMasterKeyBlob(); }},
    };
    for (const auto& [name, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << name << " succeeded without a Secret Service";
        } catch (const KeychainStoreError& e) {
            EXPECT_EQ(e.reason(), KeychainStoreError::Reason::noSecretService) << name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("No Secret Service is running"), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace quillvane
