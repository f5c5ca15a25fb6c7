/*
 * Sets up a disposable system D-Bus and polkitd for tests run as root. whyUnavailable first ends
 * what a killed run left behind and refuses when a live bus holds the standard socket. The
 * constructor then creates missing test users, writes the rules file, installs the action file and
 * starts the bus and then polkitd, awaiting each by bus name. Each daemon's pid is appended to a
 * file under /run before that wait, so a later run can end it. The destructor undoes these steps
 * in reverse, removing only users and the action file it added.
 */
#include "support/PolkitRig.h"

#include "support/SessionBus.h"

#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace quillvane::testing {

namespace {

constexpr const char* socketPath = "/run/dbus/system_bus_socket";
constexpr const char* busAddress = "unix:path=/run/dbus/system_bus_socket";
constexpr const char* polkitd = "/usr/lib/polkit-1/polkitd";
// The system bus and polkitd drop root, which clears their parent-death
// signal: a run that was killed (a test timeout) leaves them behind. Their
// pids are kept here, so the next run can end them.
constexpr const char* startedFile = "/run/quillvane-polkit-rig.pids";

void recordStarted(pid_t pid)
{
    // Append mode per call, so pids of the bus and polkitd accumulate one per line across starts.
    std::ofstream(startedFile, std::ios::app) << pid << '\n';
}

// Ends what a killed run left running: only the processes listed that are
// still a system bus or polkitd (a pid may have been reused since).
void endLeftovers()
{
    std::ifstream listed(startedFile);
    for (pid_t pid = 0; listed >> pid;) {
        std::ifstream commandLine("/proc/" + std::to_string(pid) + "/cmdline");
        // /proc cmdline holds the arguments separated by NUL bytes and only its start is compared,
        // so "dbus-daemon" matches the bus's argv[0] as ChildProcess passes it, and the full
        // polkitd path matches polkitd's.
        const std::string command((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
        if (command.rfind("dbus-daemon", 0) != 0 && command.rfind(polkitd, 0) != 0)
            continue;
        ::kill(pid, SIGKILL);
        // Up to 100 checks of 20 ms, about 2 seconds, for the pid to vanish, so the listener check
        // that follows in whyUnavailable does not see it.
        for (int waited = 0; waited < 100 && ::kill(pid, 0) == 0; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::error_code ignored;
    std::filesystem::remove(startedFile, ignored);
}

bool somethingListensAt(const char* path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path, sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

bool userExists(const std::string& name)
{
    return ::getpwnam(name.c_str()) != nullptr;
}

} // namespace

std::optional<std::string> PolkitRig::whyUnavailable()
{
    if (::geteuid() != 0)
        return std::string("the polkit rig needs root (it starts a system bus, installs a rules file and runs the "
                           "check as test users)");
    // Leftovers are ended before the listener check, so a bus from a killed run is not taken for a
    // live one; killing them needs the root checked above.
    endLeftovers();
    if (somethingListensAt(socketPath))
        return std::string("a system bus already runs at ") + socketPath
            + "; the test does not change the rules of a live polkit";
    if (::access(polkitd, X_OK) != 0)
        return std::string(polkitd) + " is not installed (Debian package polkitd)";
    return std::nullopt;
}

PolkitRig::PolkitRig(std::filesystem::path dir, std::filesystem::path actionFile, const std::string& rules)
    : m_dir(std::move(dir))
    , m_actionSource(std::move(actionFile))
    , m_installedAction(std::filesystem::path("/usr/share/polkit-1/actions") / m_actionSource.filename())
    , m_rulesFile("/etc/polkit-1/rules.d/00-quillvane-presence-test.rules")
{
    // Only users this rig creates are recorded, and only those are deleted by the destructor.
    for (const char* user : {yesUser, noUser, askUser}) {
        if (userExists(user))
            continue;
        if (runCommand({"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", user},
                       m_dir / "useradd.log")
            != 0)
            throw std::runtime_error(std::string("useradd failed for ") + user);
        m_createdUsers.push_back(user);
    }
    // Without logind every subject here is inactive, so these rules (not
    // the allow_active defaults) decide for the two users.
    std::ofstream(m_rulesFile, std::ios::trunc)
        << (!rules.empty() ? rules
                           : std::string("polkit.addRule(function(action, subject) {\n"
                                         "    if (action.id != \"com.orvandel.zem-secret.unlock\")\n"
                                         "        return polkit.Result.NOT_HANDLED;\n"
                                         "    if (subject.user == \"")
                                 + yesUser + "\") return polkit.Result.YES;\n    if (subject.user == \"" + noUser
                                 + "\") return polkit.Result.NO;\n    return polkit.Result.NOT_HANDLED;\n});\n");
    std::filesystem::permissions(m_rulesFile, std::filesystem::perms(0644));
    // Checked before installAction so the destructor removes the action file only when this rig
    // put it there.
    m_actionWasInstalled = std::filesystem::exists(m_installedAction);
    installAction();
    // The bus comes first because polkitd registers on it; action and rules are already in place
    // when polkitd starts.
    startBus();
    startPolkit();
}

PolkitRig::~PolkitRig()
{
    // polkitd stops before the bus it uses; the pid file goes once both are ended, as nothing
    // remains for a next run to end.
    stopPolkit();
    stopBus();
    std::error_code ignored;
    std::filesystem::remove(m_rulesFile, ignored);
    std::filesystem::remove(startedFile, ignored);
    if (!m_actionWasInstalled)
        std::filesystem::remove(m_installedAction, ignored);
    for (const auto& user : m_createdUsers)
        runCommand({"userdel", user}, m_dir / "userdel.log");
}

void PolkitRig::startBus()
{
    if (m_bus)
        return;
    std::filesystem::create_directories("/run/dbus");
    std::error_code ignored;
    std::filesystem::remove(socketPath, ignored); // stale: whyUnavailable() found nobody listening
    // The system configuration as installed, but with a service helper that
    // cannot start anything: polkitd runs only when the test starts it.
    const auto config = m_dir / "system-bus.conf";
    std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/system.conf</include>
  <servicehelper>/bin/false</servicehelper>
</busconfig>
)";
    m_bus = std::make_unique<ChildProcess>(ChildProcess::Options {
        {"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--nopidfile", "--nosyslog"},
        {},
        {},
        std::nullopt,
        m_dir / "system-bus.log"});
    // Recorded before the wait, so a run killed during it still lets the next run end this bus.
    recordStarted(m_bus->pid());
    if (!waitForBusName(busAddress, "org.freedesktop.DBus", 10))
        throw std::runtime_error("the system bus did not start; see " + (m_dir / "system-bus.log").string());
}

void PolkitRig::stopBus()
{
    // Resetting runs ChildProcess's destructor, which stops the daemon; removing the socket file
    // afterwards leaves no stale file at the standard path.
    m_bus.reset();
    std::error_code ignored;
    std::filesystem::remove(socketPath, ignored);
}

void PolkitRig::startPolkit()
{
    if (m_polkitd)
        return;
    // DBUS_SYSTEM_BUS_ADDRESS is unset so polkitd uses its default system bus address rather than
    // one inherited from the test's environment.
    m_polkitd = std::make_unique<ChildProcess>(ChildProcess::Options {
        {polkitd, "--no-debug"},
        {},
        {"DBUS_SYSTEM_BUS_ADDRESS"},
        std::nullopt,
        m_dir / "polkitd.log"});
    recordStarted(m_polkitd->pid());
    if (!waitForBusName(busAddress, "org.freedesktop.PolicyKit1", 15))
        throw std::runtime_error("polkitd did not start; see " + (m_dir / "polkitd.log").string());
}

void PolkitRig::stopPolkit()
{
    m_polkitd.reset();
}

void PolkitRig::installAction()
{
    std::filesystem::copy_file(m_actionSource, m_installedAction,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(m_installedAction, std::filesystem::perms(0644));
}

void PolkitRig::removeAction()
{
    // The form without an error_code throws on failure, unlike the destructor's cleanup; a file
    // already gone is not an error.
    std::filesystem::remove(m_installedAction);
}

} // namespace quillvane::testing
