#pragma once

#include "crypto/UserCancellation.h"

#include <stdexcept>

namespace quillvane {

// A whole-vault export or import stopped through its CancellationFlag: the
// export produced no file, the import changed nothing. Never shown to the
// user.
class BackupCancelled : public std::runtime_error, public UserCancellation
{
public:
    BackupCancelled()
        : std::runtime_error("The backup operation was cancelled.")
    {
    }
};

} // namespace quillvane
