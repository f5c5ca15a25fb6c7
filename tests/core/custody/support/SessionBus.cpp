/*
 * Starts a private session bus from a generated config and, when asked, gnome-keyring's secret
 * service on it, both held as ChildProcess objects. waitForBusName is the readiness check for each
 * step: a daemon counts as up only once its bus name has an owner, and a failed wait throws with
 * its log path. The keyring is destroyed before the bus, as members go in reverse order.
 */
#include "support/SessionBus.h"

#include <gio/gio.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace quillvane::testing {

bool waitForBusName(const std::string& address, const std::string& name, double seconds)
{
    using namespace std::chrono;
    // The double becomes steady_clock ticks, so 0.5 seconds works; zero or less returns false
    // without a try.
    const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
    while (steady_clock::now() < deadline) {
        GError* error = nullptr;
        // A new connection each round, so a socket that does not exist yet just fails this round
        // and is retried 20 ms later.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                 | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (connection) {
            // Each NameHasOwner call may take up to 2000 ms, so a wait can end that much past its
            // deadline.
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
                &error);
            gboolean owned = FALSE;
            if (reply) {
                g_variant_get(reply, "(b)", &owned);
                g_variant_unref(reply);
            }
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
            if (owned)
                return true;
        }
        // Either the connect or the call may have set the error; freeing it each round lets the
        // next round start from nullptr.
        if (error)
            g_error_free(error);
        std::this_thread::sleep_for(milliseconds(20));
    }
    return false;
}

SessionBus::SessionBus(std::filesystem::path dir, Keyring keyring)
    : m_dir(std::move(dir))
{
    // The run directory serves as the keyring's XDG_RUNTIME_DIR, so it is made owner-only.
    std::filesystem::create_directories(m_dir / "run");
    ::chmod((m_dir / "run").c_str(), 0700);
    // A session bus without service directories: nothing is activated
    // behind the test's back, so every service on it is one we started.
    const auto config = m_dir / "session-bus.conf";
    std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>)" << address() << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    m_bus = std::make_unique<ChildProcess>(ChildProcess::Options {
        {"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--nopidfile"},
        {},
        {},
        std::nullopt,
        m_dir / "dbus.log"});
    if (!waitForBusName(address(), "org.freedesktop.DBus", 10))
        throw std::runtime_error("private session bus did not start; see " + (m_dir / "dbus.log").string());
    if (keyring == Keyring::none)
        return;
    // --unlock reads the login password from stdin and creates the login
    // keyring, which becomes the default collection.
    m_keyring = std::make_unique<ChildProcess>(ChildProcess::Options {
        {"gnome-keyring-daemon", "--foreground", "--components=secrets", "--unlock"},
        {{"DBUS_SESSION_BUS_ADDRESS", address()},
         // Kept off the system bus: the polkit tests start and stop one,
         // and GLib ends a process whose system bus goes away.
         {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (m_dir / "no-system-bus").string()},
         {"HOME", m_dir.string()},
         {"XDG_DATA_HOME", (m_dir / "data").string()},
         {"XDG_CONFIG_HOME", (m_dir / "config").string()},
         {"XDG_RUNTIME_DIR", (m_dir / "run").string()}},
        {"DISPLAY", "WAYLAND_DISPLAY"},
        std::string("test-login-password"),
        m_dir / "gnome-keyring.log"});
    // waitForBusName does not watch the process, so a keyring daemon that exits early makes this
    // wait use its full 10 seconds.
    if (!waitForBusName(address(), "org.freedesktop.secrets", 10))
        throw std::runtime_error("gnome-keyring did not start; see " + (m_dir / "gnome-keyring.log").string());
}

std::string SessionBus::address() const
{
    return "unix:path=" + (m_dir / "bus").string();
}

void SessionBus::useForThisProcess() const
{
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address().c_str(), 1);
}

} // namespace quillvane::testing
