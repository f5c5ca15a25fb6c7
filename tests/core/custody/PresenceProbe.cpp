// Runs one polkit presence check as whoever starts it and reports the
// outcome: the polkit tests start it as their test users with runuser,
// since a check by root is always authorised.
//
//   custody_presence_probe            -> prints "success", "cancelled" or
//                                        "failed: <message>"; exit 0, 1, 2

#include "custody/PolkitPresencePrompt.h"

#include <iostream>

int main()
{
    quillvane::PolkitPresencePrompt prompt;
    quillvane::PresenceCancellation cancellation;
    const auto result = prompt.authenticate("unlock your vault", cancellation);
    switch (result.outcome) {
    case quillvane::PresenceResult::Outcome::success:
        std::cout << "success\n";
        return 0;
    case quillvane::PresenceResult::Outcome::cancelled:
        std::cout << "cancelled\n";
        return 1;
    case quillvane::PresenceResult::Outcome::failed:
        std::cout << "failed: " << result.message << "\n";
        return 2;
    }
    return 3;
}
