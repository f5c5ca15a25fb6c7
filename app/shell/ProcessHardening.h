#pragma once

#include <string>

namespace quillvane {

// Keeps decrypted secrets from leaving the process by the side doors: no
// core file on a crash, and no ptrace attachment or /proc/<pid>/mem reads by
// other processes of the same user. Runs first thing in main, before any
// secret can be in memory. Returns an empty string on success, otherwise a
// description of what could not be switched off.
std::string disableCoreDumpsAndTracing();

} // namespace quillvane
