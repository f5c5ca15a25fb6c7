#pragma once

#include "support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quillvane::testing {

// A private D-Bus session bus in `dir`, optionally with gnome-keyring's
// Secret Service on it (its login keyring created and unlocked, kept under
// `dir` too). Nothing of the user's own session is touched.
class SessionBus
{
public:
    enum class Keyring { none, gnomeKeyring };

    SessionBus(std::filesystem::path dir, Keyring keyring);

    // The address for DBUS_SESSION_BUS_ADDRESS.
    std::string address() const;

    // Points this process at the bus (before anything here has used D-Bus:
    // GLib keeps its first session connection for the life of the process).
    void useForThisProcess() const;

private:
    std::filesystem::path m_dir;
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<ChildProcess> m_keyring;
};

// True once `name` has an owner on the bus at `address`; waits up to
// `seconds`.
bool waitForBusName(const std::string& address, const std::string& name, double seconds);

} // namespace quillvane::testing
