/*
 * Asks polkit whether this process may perform the unlock action, letting the session's
 * authentication agent prompt the user. The request goes over a private connection to the system
 * bus socket. authenticate ties a GCancellable to the caller's PresenceCancellation, opens the
 * connection and calls CheckAuthorization. If the call is cancelled while waiting, it sends
 * CancelCheckAuthorization with the same id. Bus errors pass through failedCall and replies
 * through interpretResult, which turn both into PresenceResult values with a sentence for the
 * user.
 */
#include "custody/PolkitPresencePrompt.h"

#include <gio/gio.h>
#include <polkit/polkit.h>

#include <unistd.h>

#include <atomic>
#include <climits>
#include <memory>

namespace quillvane {

namespace {

constexpr const char* authorityName = "org.freedesktop.PolicyKit1";
constexpr const char* authorityPath = "/org/freedesktop/PolicyKit1/Authority";
constexpr const char* authorityInterface = "org.freedesktop.PolicyKit1.Authority";

// These deleters tie GLib objects, errors and variants to scope, so every early return in
// authenticate releases them.
template <typename T>
struct GObjectUnref
{
    void operator()(T* p) const noexcept { g_object_unref(p); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct ErrorFree
{
    void operator()(GError* e) const noexcept { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct VariantUnref
{
    void operator()(GVariant* v) const noexcept { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// Returns the D-Bus error name carried by a remote error, or an empty string when the error did
// not come from the bus. The name is copied before the GLib string is freed.
std::string remoteErrorName(GError* error)
{
    gchar* name = g_dbus_error_get_remote_error(error);
    std::string result = name ? name : "";
    g_free(name);
    return result;
}

// Removes the remote error name from the message in place, so it must run after remoteErrorName
// has read that name.
std::string strippedMessage(GError* error)
{
    g_dbus_error_strip_remote_error(error);
    return error->message ? error->message : "unknown error";
}

// This process as polkit's unix-process subject. The start time pins the
// pid to this process so a later process reusing the pid is not us.
GVariant* thisProcessSubject()
{
    // A start time of 0 asks polkit to look up the real one, which is read back on the next line.
    const GObjectPtr<PolkitSubject> process(polkit_unix_process_new_for_owner(getpid(), 0, getuid()));
    const auto startTime = polkit_unix_process_get_start_time(POLKIT_UNIX_PROCESS(process.get()));
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&builder, "{sv}", "pid", g_variant_new_uint32(static_cast<guint32>(getpid())));
    g_variant_builder_add(&builder, "{sv}", "start-time", g_variant_new_uint64(startTime));
    g_variant_builder_add(&builder, "{sv}", "uid", g_variant_new_int32(static_cast<gint32>(getuid())));
    // The builder is consumed here, and the floating result is taken over by the @ slot of the
    // CheckAuthorization arguments.
    return g_variant_new("(sa{sv})", "unix-process", &builder);
}

std::string newCancellationId()
{
    // The pid plus a per-process atomic counter gives each call its own id, so
    // CancelCheckAuthorization reaches only the check it belongs to.
    static std::atomic<unsigned> counter {0};
    return "quillvane-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

PresenceResult failedCall(GError* error)
{
    // The name is read before strippedMessage rewrites the message. A PolicyKit Cancelled name
    // maps to cancelled. A missing service, an unowned name or any Spawn error means polkit is not
    // there.
    const std::string name = remoteErrorName(error);
    const std::string message = strippedMessage(error);
    if (name == "org.freedesktop.PolicyKit1.Error.Cancelled")
        return PresenceResult::cancelled();
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner"
        || name.starts_with("org.freedesktop.DBus.Error.Spawn"))
        return PresenceResult::failed("polkit is not running, so Quillvane can't ask for your password. Start the "
                                      "polkit service (polkitd) and try again.");
    // An unregistered action is recognised only by this phrase in the message text.
    if (message.find("not registered") != std::string::npos)
        return PresenceResult::failed(std::string("The polkit action ") + PolkitPresencePrompt::actionId
                                      + " is not installed. Install com.orvandel.zem-secret.policy into "
                                        "/usr/share/polkit-1/actions/ (this needs administrator rights).");
    return PresenceResult::failed("polkit could not confirm that it's you: " + message);
}

} // namespace

PresenceResult PolkitPresencePrompt::interpretResult(bool isAuthorized, bool isChallenge,
                                                     const std::map<std::string, std::string>& details)
{
    if (isAuthorized)
        return PresenceResult::success();
    // A non-empty polkit.dismissed detail means the dialog was closed, which counts as a cancel,
    // not a refusal.
    if (const auto dismissed = details.find("polkit.dismissed");
        dismissed != details.end() && !dismissed->second.empty())
        return PresenceResult::cancelled();
    // Interaction was allowed, so a result that is still a challenge means no agent was there to
    // ask.
    if (isChallenge)
        return PresenceResult::failed(
            "No polkit authentication agent is running in your session, so Quillvane can't ask for your password. "
            "Start your desktop's authentication agent (for example polkit-gnome or polkit-kde-agent) and try "
            "again.");
    return PresenceResult::failed("Authentication failed.");
}

PresenceResult PolkitPresencePrompt::authenticate(const std::string& /*reason*/, PresenceCancellation& cancellation)
{
    // A cancel that arrived earlier returns at once, without touching the bus.
    if (cancellation.isCancelled())
        return PresenceResult::cancelled();
    const GObjectPtr<GCancellable> cancellable(g_cancellable_new());
    cancellation.setHandler([c = cancellable.get()] { g_cancellable_cancel(c); });
    // This is declared after cancellable, so it is destroyed first. The handler is therefore
    // cleared, and known not to be running, before the GCancellable it points to is released.
    struct ClearHandler
    {
        PresenceCancellation& cancellation;
        ~ClearHandler() { cancellation.clearHandler(); }
    } clearHandler {cancellation};

    GError* rawError = nullptr;
    const std::string address = std::string("unix:path=") + systemBusSocket;
    // MESSAGE_BUS_CONNECTION makes the connection register on the bus before it can call polkit.
    // The cancellable lets a cancel abort the connect itself.
    const GObjectPtr<GDBusConnection> bus(g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                             | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable.get(), &rawError));
    if (!bus) {
        const ErrorPtr error(rawError);
        if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
            return PresenceResult::cancelled();
        return PresenceResult::failed(std::string("The system message bus is not running (") + systemBusSocket
                                      + "), so Quillvane can't ask polkit to confirm that it's you.");
    }
    // Closing the connection also makes polkit drop any prompt it still
    // shows for us.
    struct Close
    {
        GDBusConnection* bus;
        ~Close() { g_dbus_connection_close_sync(bus, nullptr, nullptr); }
    } close {bus.get()};

    const std::string cancellationId = newCancellationId();
    const guint32 allowUserInteraction = POLKIT_CHECK_AUTHORIZATION_FLAGS_ALLOW_USER_INTERACTION;
    GVariantBuilder details;
    g_variant_builder_init(&details, G_VARIANT_TYPE("a{ss}"));
    // The user may take as long as they like: no timeout on the call.
    const VariantPtr reply(g_dbus_connection_call_sync(
        bus.get(), authorityName, authorityPath, authorityInterface, "CheckAuthorization",
        g_variant_new("(@(sa{sv})sa{ss}us)", thisProcessSubject(), actionId, &details, allowUserInteraction,
                      cancellationId.c_str()),
        G_VARIANT_TYPE("((bba{ss}))"), G_DBUS_CALL_FLAGS_NONE, G_MAXINT, cancellable.get(), &rawError));
    if (!reply) {
        const ErrorPtr error(rawError);
        // The cancellable has already fired, so the follow-up call passes none and a two-second
        // limit instead. Its reply or error is ignored.
        if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            // Our side stopped waiting; tell polkit to take the dialog down.
            GVariant* ignored = g_dbus_connection_call_sync(
                bus.get(), authorityName, authorityPath, authorityInterface, "CancelCheckAuthorization",
                g_variant_new("(s)", cancellationId.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
                nullptr);
            if (ignored)
                g_variant_unref(ignored);
            return PresenceResult::cancelled();
        }
        return failedCall(error.get());
    }

    gboolean isAuthorized = FALSE;
    gboolean isChallenge = FALSE;
    GVariantIter* iter = nullptr;
    // g_variant_get allocates the array iterator, which is freed after the loop. The &s strings
    // borrow from reply and are copied into the map, where a repeated key keeps its first value.
    g_variant_get(reply.get(), "((bba{ss}))", &isAuthorized, &isChallenge, &iter);
    std::map<std::string, std::string> resultDetails;
    const gchar* key = nullptr;
    const gchar* value = nullptr;
    while (g_variant_iter_next(iter, "{&s&s}", &key, &value))
        resultDetails.emplace(key, value);
    g_variant_iter_free(iter);
    // A cancel that raced with polkit's answer still wins, even over an authorised result.
    if (cancellation.isCancelled())
        return PresenceResult::cancelled();
    return interpretResult(isAuthorized, isChallenge, resultDetails);
}

} // namespace quillvane
