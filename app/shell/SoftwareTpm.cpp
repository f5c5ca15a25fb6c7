#include "shell/SoftwareTpm.h"

#include "custody/TpmDevice.h"

#include <string_view>

namespace quillvane {

bool isSoftwareTpm(const TpmDevice& device)
{
    // The TCTI's name is what comes before the first colon: a short name
    // ("swtpm") or a library file ("libtss2-tcti-mssim.so.0"). Its options
    // (host, port, path) say nothing about what answers there.
    const std::string_view tcti = device.tcti();
    const std::string_view name = tcti.substr(0, tcti.find(':'));
    return name.find("swtpm") != std::string_view::npos || name.find("mssim") != std::string_view::npos;
}

} // namespace quillvane
