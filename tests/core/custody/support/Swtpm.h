#pragma once

#include "custody/TpmDevice.h"
#include "support/ChildProcess.h"

#include <cstdint>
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

    // Transient objects and sessions loaded in the TPM now (over a
    // connection of its own, so none may be held open elsewhere).
    std::uint32_t loadedHandles() const;

    void stop() { m_process.reset(); }
    // Stops it and starts it again over the same state and ports: the same
    // TPM after a power cycle, with nothing loaded and every connection gone.
    void restart();

private:
    // Starts swtpm on m_port; false when it did not come up.
    bool start();

    std::filesystem::path m_stateDir;
    unsigned short m_port = 0;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace quillvane::testing
