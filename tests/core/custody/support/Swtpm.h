#pragma once

#include "custody/TpmDevice.h"
#include "support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quillvane::testing {

// A private software TPM on loopback, keeping its state in `stateDir` (so a
// restart over the same directory is the same TPM). Ports are picked free;
// a lost race for them is retried.
class Swtpm
{
public:
    explicit Swtpm(std::filesystem::path stateDir);

    std::string tcti() const;
    TpmDevice device() const { return TpmDevice(tcti()); }
    unsigned short port() const noexcept { return m_port; }

    void stop() { m_process.reset(); }

private:
    std::filesystem::path m_stateDir;
    unsigned short m_port = 0;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace quillvane::testing
