#pragma once

#include "support/SessionBus.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <memory>

namespace quillvane::testing {

// One private session bus with gnome-keyring for the whole test binary:
// GLib keeps its first session-bus connection, so the bus cannot change
// between tests. Register it once per binary with
// ::testing::AddGlobalTestEnvironment(new KeyringEnvironment).
class KeyringEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_dir = std::make_unique<TemporaryDirectory>("quillvane-keyring");
        m_bus = std::make_unique<SessionBus>(m_dir->path(), SessionBus::Keyring::gnomeKeyring);
        m_bus->useForThisProcess();
    }
    void TearDown() override
    {
        secret_service_disconnect();
        m_bus.reset();
        m_dir.reset();
    }

private:
    std::unique_ptr<TemporaryDirectory> m_dir;
    std::unique_ptr<SessionBus> m_bus;
};

} // namespace quillvane::testing
