#pragma once

#include "custody/PresenceCancellation.h"
#include "custody/PresenceResult.h"

#include <string>

namespace quillvane {

// Asks the person at the computer to prove they are the user (their login
// password, a fingerprint: whatever the system's agent offers).
class PresencePrompt
{
public:
    virtual ~PresencePrompt() = default;

    // Blocks until the user answers, `cancellation` is cancelled (which
    // closes the prompt and gives `cancelled`), or the prompt fails.
    // `reason` says why, in the user's language, where the system lets the
    // application say it. Never throws. Safe from any thread.
    virtual PresenceResult authenticate(const std::string& reason, PresenceCancellation& cancellation) = 0;
};

} // namespace quillvane
