#include "shell/ProcessHardening.h"

#include <cerrno>
#include <cstring>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace quillvane {

std::string disableCoreDumpsAndTracing()
{
    const rlimit noCore{0, 0};
    if (::setrlimit(RLIMIT_CORE, &noCore) != 0) {
        return std::string("can't disable core dumps: ") + std::strerror(errno);
    }
    // Not dumpable also means: no ptrace by same-uid processes, and the
    // /proc/<pid> entries become owned by root.
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        return std::string("can't disable process tracing: ") + std::strerror(errno);
    }
    return {};
}

} // namespace quillvane
