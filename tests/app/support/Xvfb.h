#pragma once

#include "support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quillvane::testing {

// A private X server (Xvfb) on the first free display, for tests of what
// the application asks of X11.
class Xvfb
{
public:
    // `screen` as Xvfb takes it: WIDTHxHEIGHTxDEPTH.
    explicit Xvfb(const std::filesystem::path& dir, const std::string& screen = "640x480x24");

    // For DISPLAY or xcb_connect(): ":N".
    const std::string& display() const noexcept { return m_display; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
};

} // namespace quillvane::testing
