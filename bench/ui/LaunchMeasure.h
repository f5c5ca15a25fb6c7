#pragma once

#include "ProcessMemory.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillvane::bench {

// CLOCK_MONOTONIC in nanoseconds, the clock of the application's
// first-frame probe.
std::int64_t monotonicNanoseconds();

// Starts a program with this process's environment plus `environment`
// (which wins), its output appended to `log`. Returns its pid; throws when
// it cannot be started.
pid_t spawn(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
            const std::filesystem::path& log);

// Waits for the process to end (SIGTERM first when `terminate`); its exit
// status, or -1 when a signal ended it.
int finish(pid_t pid, bool terminate);

struct LaunchFigures
{
    // From just before the spawn to the lock screen's first frame as the
    // application's probe wrote it.
    double toFirstFrameMs = 0;
    // Resident memory once the lock screen has been up for `settle`.
    ProcessMemory atLockScreen;
};

// Starts the application (`command`: the binary and its arguments) with
// its first-frame probe writing to `frameFile`, waits for that frame, lets
// it settle, reads its memory and ends it with SIGTERM, as a desktop
// session does. Throws when it exits or shows no frame within 30 s.
LaunchFigures launchToLockScreen(const std::vector<std::string>& command, std::map<std::string, std::string> environment,
                                 const std::filesystem::path& frameFile, const std::filesystem::path& log,
                                 std::chrono::milliseconds settle);

} // namespace quillvane::bench
