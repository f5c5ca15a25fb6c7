#include "support/Xvfb.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace quillvane::testing {

namespace {

// The display number Xvfb wrote on its own line, once it is ready.
std::string displayNumberIn(const std::filesystem::path& log)
{
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            return line;
        }
    }
    return {};
}

} // namespace

Xvfb::Xvfb(const std::filesystem::path& dir, const std::string& screen)
{
    const auto log = dir / "xvfb.log";
    // -displayfd: Xvfb picks a free display itself and writes its number to
    // stdout (our log) when it accepts connections. -noreset: by default the
    // server resets whenever its last client leaves, and refuses connections
    // meanwhile, so a client that connects just as a short-lived one (an
    // xdotool call) leaves could fail to start.
    m_server = std::make_unique<ChildProcess>(ChildProcess::Options{
        {"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", screen},
        {},
        {},
        std::nullopt,
        log});
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(15);
    while (steady_clock::now() < deadline && m_server->isRunning()) {
        if (const std::string number = displayNumberIn(log); !number.empty()) {
            m_display = ":" + number;
            return;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    throw std::runtime_error("Xvfb did not start; see " + log.string());
}

} // namespace quillvane::testing
