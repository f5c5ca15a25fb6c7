#pragma once

#include <optional>
#include <string>

namespace quillvane {

// Whether this process can show windows at all. Qt aborts when it finds no
// display; asked before the QApplication exists, this says why in a line the
// user can read instead. Nothing is checked when QT_QPA_PLATFORM names a
// platform (the user or a test chose one) or a Wayland display is set (Qt
// reports its own failures there).
std::optional<std::string> whyNoGraphicalSession();

// The exit status when there is no graphical session.
constexpr int noGraphicalSessionExitStatus = 3;

} // namespace quillvane
