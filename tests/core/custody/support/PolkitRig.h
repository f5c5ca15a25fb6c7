#pragma once

#include "support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillvane::testing {

// A real polkit for tests: a system bus at the standard socket path (with
// the system configuration, activation switched off so only what we start
// runs), polkitd on it, the application's action file, and a rules file
// that answers YES for `yesUser` and NO for `noUser`. Every other user gets
// the action's defaults (auth_self), which need an agent. A test that needs
// other answers passes its own rules, which take the place of those. The
// rules file has one fixed name, and the bus and polkitd that a killed run
// left running are ended by the next, so such a run leaves nothing the next
// one keeps. Needs root, and a machine on which no system bus runs
// yet.
class PolkitRig
{
public:
    static constexpr const char* yesUser = "qvpresence-yes";
    static constexpr const char* noUser = "qvpresence-no";
    static constexpr const char* askUser = "qvpresence-ask";

    // Why the rig cannot run here, or nothing when it can.
    static std::optional<std::string> whyUnavailable();

    PolkitRig(std::filesystem::path dir, std::filesystem::path actionFile, const std::string& rules = {});
    ~PolkitRig();
    PolkitRig(const PolkitRig&) = delete;
    PolkitRig& operator=(const PolkitRig&) = delete;

    void startBus();
    void stopBus();
    void startPolkit();
    void stopPolkit();
    void installAction();
    void removeAction();

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_actionSource;
    std::filesystem::path m_installedAction;
    std::filesystem::path m_rulesFile;
    bool m_actionWasInstalled = false;
    std::vector<std::string> m_createdUsers;
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<ChildProcess> m_polkitd;
};

} // namespace quillvane::testing
