#pragma once

#include "custody/PresencePrompt.h"

#include <map>
#include <string>

namespace quillvane {

// User presence through polkit: CheckAuthorization of the action
// com.orvandel.zem-secret.unlock for this process, with user interaction
// allowed, so the session's authentication agent asks for the user's own
// password (auth_self). The action file comes with the application
// (data/com.orvandel.zem-secret.policy).
//
// The call goes over a private connection to the system bus at its fixed
// socket. The usual helpers (polkit_authority_get_sync, g_bus_get) honour
// DBUS_SYSTEM_BUS_ADDRESS, and a bus chosen by the environment could host a
// fake polkit that says yes to everything; so the D-Bus method is called
// directly on a connection opened at the fixed address.
//
// The reason text is not sent: polkit takes details (polkit.message) only
// from root or the action's owner, and refuses the whole check otherwise.
// The agent shows the action file's message, translated there.
class PolkitPresencePrompt final : public PresencePrompt
{
public:
    static constexpr const char* actionId = "com.orvandel.zem-secret.unlock";
    // The standard system bus socket, never one named by the environment.
    static constexpr const char* systemBusSocket = "/run/dbus/system_bus_socket";

    PresenceResult authenticate(const std::string& reason, PresenceCancellation& cancellation) override;

    // polkit's AuthorizationResult as an outcome: authorised is success; a
    // result marked "polkit.dismissed" is a cancel; a challenge left over
    // after interaction was allowed means no agent could ask; anything else
    // is a refusal.
    static PresenceResult interpretResult(bool isAuthorized, bool isChallenge,
                                          const std::map<std::string, std::string>& details);
};

} // namespace quillvane
