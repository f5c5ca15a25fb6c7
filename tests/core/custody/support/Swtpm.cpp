#include "support/Swtpm.h"

#include "custody/TpmConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace quillvane::testing {

namespace {

int loopbackSocket(unsigned short port, bool doListen)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Like swtpm's own listener: ports held only by connections in
    // TIME_WAIT (many, after a benchmark) count as free.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || (doListen && ::listen(fd, 1) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Two consecutive free ports (the swtpm TCTI expects the control channel
// right after the data channel). They are drawn below the kernel's
// ephemeral range: ports the kernel hands out itself are taken in pairs by
// client connections lingering in TIME_WAIT after a busy run.
unsigned short freePortPair()
{
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(10000, 32000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = static_cast<unsigned short>(pick(random));
        const int first = loopbackSocket(port, false);
        if (first < 0)
            continue;
        const int second = loopbackSocket(port + 1, false);
        ::close(first);
        if (second >= 0) {
            ::close(second);
            return port;
        }
    }
    throw std::runtime_error("no free pair of loopback ports");
}

bool accepts(unsigned short port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

} // namespace

Swtpm::Swtpm(std::filesystem::path stateDir)
    : m_stateDir(std::move(stateDir))
{
    std::filesystem::create_directories(m_stateDir);
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePortPair();
        if (start())
            return;
        // Lost the ports to someone else, or too slow: retry elsewhere.
    }
    throw std::runtime_error("swtpm did not start; see " + (m_stateDir / "swtpm.log").string());
}

void Swtpm::restart()
{
    stop();
    if (!start())
        throw std::runtime_error("swtpm did not restart; see " + (m_stateDir / "swtpm.log").string());
}

bool Swtpm::start()
{
    using namespace std::chrono;
    const auto port = std::to_string(m_port);
    const auto ctrl = std::to_string(m_port + 1);
    m_process = std::make_unique<ChildProcess>(ChildProcess::Options {
        {"swtpm", "socket", "--tpm2", "--tpmstate", "dir=" + m_stateDir.string(), "--server",
         "type=tcp,port=" + port + ",bindaddr=127.0.0.1", "--ctrl", "type=tcp,port=" + ctrl + ",bindaddr=127.0.0.1",
         "--flags", "not-need-init,startup-clear"},
        {},
        {},
        std::nullopt,
        m_stateDir / "swtpm.log"});
    const auto deadline = steady_clock::now() + seconds(10);
    while (steady_clock::now() < deadline && m_process->isRunning()) {
        // The control channel is probed so the data channel's single
        // connection stays free for the test.
        if (accepts(m_port + 1))
            return true;
        std::this_thread::sleep_for(milliseconds(20));
    }
    m_process.reset();
    return false;
}

std::uint32_t Swtpm::loadedHandles() const
{
    TpmConnection connection(device());
    std::uint32_t count = 0;
    for (const TPM2_HANDLE first : {TPM2_TRANSIENT_FIRST, TPM2_LOADED_SESSION_FIRST}) {
        TPMI_YES_NO more = TPM2_NO;
        TPMS_CAPABILITY_DATA* raw = nullptr;
        TpmConnection::check(Esys_GetCapability(connection.esys(), ESYS_TR_NONE, ESYS_TR_NONE, ESYS_TR_NONE,
                                                TPM2_CAP_HANDLES, first, TPM2_MAX_CAP_HANDLES, &more, &raw),
                             "list handles");
        const EsysPtr<TPMS_CAPABILITY_DATA> data(raw);
        count += data->data.handles.count;
    }
    return count;
}

std::string Swtpm::tcti() const
{
    return "swtpm:host=127.0.0.1,port=" + std::to_string(m_port);
}

} // namespace quillvane::testing
