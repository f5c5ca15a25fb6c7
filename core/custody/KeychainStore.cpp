/*
 * Keeps the vault key's blob as one libsecret password item, found by its service and account
 * attributes and stored as Base64 text. Each public call first checks that a session bus address
 * can be found. It then makes one blocking libsecret call and turns any GError into a
 * KeychainStoreError. translate picks that error's reason and user-facing message from the
 * GError's domain and code.
 */
#include "custody/KeychainStore.h"

#include "crypto/Base64.h"
#include "custody/KeychainStoreError.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <memory>
#include <string>

namespace quillvane {

namespace {

// The schema is built once, by the first caller, as a function-local static, so the returned
// pointer stays valid for the rest of the program.
const SecretSchema* blobSchema()
{
    // Matched by the two attributes alone, like a generic password, so an
    // item written by another tool with the same attributes is found too.
    static const SecretSchema schema = [] {
        SecretSchema s {};
        s.name = "com.orvandel.zem-secret.VaultKey";
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

struct ErrorFree
{
    void operator()(GError* e) const noexcept { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// The looked-up secret is released through libsecret's own free function, which clears the
// password text before freeing it.
struct PasswordFree
{
    void operator()(gchar* p) const noexcept { secret_password_free(p); }
};

// Only asks GIO for the session bus address, without connecting; the GError is dropped because
// only whether an address exists matters.
bool sessionBusKnown()
{
    GError* raw = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    const ErrorPtr error(raw);
    g_free(address);
    return address != nullptr;
}

// The checks run in order and the first match wins: missing or unstartable Secret Service, then a
// locked keyring, then a cancelled call, then any other GIO error or an absent bus. Anything left
// becomes unhandledStatus, whose message names the action, e.g. "could not read the TPM key: …".
KeychainStoreError translate(const GError& error, const char* action)
{
    const std::string detail = error.message ? error.message : "unknown error";
    if (error.domain == G_DBUS_ERROR
        && (error.code == G_DBUS_ERROR_SERVICE_UNKNOWN || error.code == G_DBUS_ERROR_NAME_HAS_NO_OWNER
            || error.code == G_DBUS_ERROR_SPAWN_EXEC_FAILED || error.code == G_DBUS_ERROR_SPAWN_CHILD_EXITED
            || error.code == G_DBUS_ERROR_SPAWN_FAILED || error.code == G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND
            || error.code == G_DBUS_ERROR_SPAWN_SERVICE_INVALID))
        return KeychainStoreError(KeychainStoreError::Reason::noSecretService,
                                  "No Secret Service is running in your session (such as GNOME Keyring or "
                                  "KWallet), and Quillvane keeps its TPM key there. Start one and open Quillvane "
                                  "again.",
                                  error.code);
    if (error.domain == SECRET_ERROR && error.code == SECRET_ERROR_IS_LOCKED)
        return KeychainStoreError(KeychainStoreError::Reason::locked,
                                  "Your keyring is locked. Unlock it (it usually opens with your login password) "
                                  "and open Quillvane again.",
                                  error.code);
    // A cancelled call is reported as locked, since it stands for a dismissed unlock prompt.
    if (error.domain == G_IO_ERROR && error.code == G_IO_ERROR_CANCELLED)
        return KeychainStoreError(KeychainStoreError::Reason::locked,
                                  "The keyring was not unlocked. Unlock it and open Quillvane again.", error.code);
    // The bus is looked up again here, so that a D-Bus error seen after the session bus has gone
    // is reported as noSessionBus.
    if (error.domain == G_IO_ERROR || !sessionBusKnown())
        return KeychainStoreError(KeychainStoreError::Reason::noSessionBus,
                                  "Quillvane can't reach your desktop session's D-Bus (" + detail
                                      + "), so it can't use the Secret Service where it keeps its TPM key.",
                                  error.code);
    return KeychainStoreError(KeychainStoreError::Reason::unhandledStatus,
                              std::string("The Secret Service could not ") + action + " the TPM key: " + detail,
                              error.code);
}

// There is no GError behind this error, so its status stays 0.
KeychainStoreError noSessionBus()
{
    return KeychainStoreError(KeychainStoreError::Reason::noSessionBus,
                              "There is no D-Bus session bus, so Quillvane can't use the Secret Service where it "
                              "keeps its TPM key. Start Quillvane from your desktop session.");
}

} // namespace

std::optional<std::vector<std::uint8_t>> KeychainStore::readMasterKeyBlob()
{
    // Checking first gives the clear noSessionBus message rather than whatever libsecret would
    // report without a bus.
    if (!sessionBusKnown())
        throw noSessionBus();
    GError* raw = nullptr;
    const std::unique_ptr<gchar, PasswordFree> text(
        secret_password_lookup_sync(blobSchema(), nullptr, &raw, "service", service, "account", account, nullptr));
    if (const ErrorPtr error {raw})
        throw translate(*error, "read");
    if (!text)
        return std::nullopt;
    auto blob = base64Decode(text.get());
    // Treating a damaged item as absent would make a new key and leave every
    // stored value unopenable, so it is an error instead.
    if (!blob || blob->empty())
        throw KeychainStoreError(KeychainStoreError::Reason::damagedItem,
                                 "The Secret Service item \"" + std::string(label)
                                     + "\" does not hold a key that Quillvane wrote.");
    return blob;
}

void KeychainStore::writeMasterKeyBlob(std::span<const std::uint8_t> blob)
{
    if (!sessionBusKnown())
        throw noSessionBus();
    // GLib needs a null GError pointer before each call, hence the reset after the clear.
    GError* raw = nullptr;
    // Remove duplicates first; a failure here shows up again in the store.
    secret_password_clear_sync(blobSchema(), nullptr, &raw, "service", service, "account", account, nullptr);
    ErrorPtr ignored(raw);
    raw = nullptr;
    const std::string text = base64Encode(blob);
    // The item goes into the default collection, under the same attributes the lookup and the
    // clear match on.
    secret_password_store_sync(blobSchema(), SECRET_COLLECTION_DEFAULT, label, text.c_str(), nullptr, &raw,
                               "service", service, "account", account, nullptr);
    if (const ErrorPtr error {raw})
        throw translate(*error, "store");
}

void KeychainStore::deleteMasterKeyBlob()
{
    if (!sessionBusKnown())
        throw noSessionBus();
    GError* raw = nullptr;
    // Only a reported GError throws; the call's boolean result is not checked.
    secret_password_clear_sync(blobSchema(), nullptr, &raw, "service", service, "account", account, nullptr);
    if (const ErrorPtr error {raw})
        throw translate(*error, "delete");
}

} // namespace quillvane
