#pragma once

#include <string>

namespace quillvane {

// The answer to "can this application use a TPM here?".
struct TpmProbe
{
    enum class Status {
        available, // a TPM 2.0 answered and supports the P-256 curve
        absent,    // nothing there: no device node, nothing listening
        unusable,  // something is there but cannot be used; `detail` says why
    };

    Status status = Status::absent;
    // Empty when available; otherwise a sentence for the user.
    std::string detail;

    bool isAvailable() const noexcept { return status == Status::available; }
};

} // namespace quillvane
