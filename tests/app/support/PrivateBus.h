#pragma once

#include "support/SessionBus.h"

#include <QDBusConnection>
#include <QString>

#include <filesystem>
#include <string>

namespace quillvane::testing {

// A private D-Bus bus started by the test (tests/core/custody/support's
// SessionBus without a keyring), with a Qt connection to it. A test that
// needs a "system bus" starts a second one and hands both connections to the
// code under test; nothing of the machine's own buses is touched.
class PrivateBus
{
public:
    explicit PrivateBus(const std::filesystem::path& dir);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    std::string address() const { return m_bus.address(); }
    // One connection for the code under test and the test's own calls, so a
    // signal subscription is in place before a later call makes a mock emit.
    QDBusConnection connection() const { return QDBusConnection(m_connectionName); }

private:
    SessionBus m_bus;
    QString m_connectionName;
};

} // namespace quillvane::testing
