/*
 * Reports for each desktop facility whether it is available, missing or still unknown. It reads
 * the injected services, plus two bus-name watchers it creates for the Secret Service and polkit.
 * Every availability signal of those sources is funnelled into one changed() signal, and the view
 * then rebuilds rows() instead of tracking single facilities. The tray has no signal, so its
 * answer is cached and compared again only in refresh(). row() pairs state() with translated texts
 * that are built anew on each call.
 */
#include "models/DesktopFacilitiesModel.h"

#include "platform/BusNamePresence.h"
#include "platform/SessionEvents.h"
#include "services/ExpiryNotifier.h"
#include "services/HotKeyManager.h"
#include "services/IdleMonitor.h"

#include <array>

namespace quillvane {

namespace {

using Facility = DesktopFacilitiesModel::Facility;
using State = DesktopFacilitiesModel::State;

// This is the order in which rows() lists facilities, matching Facility's declaration order; a
// facility appears in rows() only once it is listed here.
constexpr std::array<Facility, 9> allFacilities{Facility::idleTime,       Facility::sleepSignal,
                                                Facility::screenLockSignal, Facility::tray,
                                                Facility::globalShortcut, Facility::notifications,
                                                Facility::secretService,  Facility::tpm,
                                                Facility::polkit};

State stateOf(bool available)
{
    return available ? State::available : State::missing;
}

State stateOf(const BusNamePresence& presence)
{
    if (presence.isPresent()) {
        return State::available;
    }
    // An absent name counts as missing only after the watcher has settled, so a bus still
    // answering shows unknown ("Checking…") rather than a false missing.
    return presence.isSettled() ? State::missing : State::unknown;
}

} // namespace

// Members initialise in declaration order, so m_sources is moved in before the two watchers read
// its bus connections. An empty trayAvailable function counts as no tray.
DesktopFacilitiesModel::DesktopFacilitiesModel(Sources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_secretService(new BusNamePresence(m_sources.sessionBus, QLatin1String(secretServiceName), this))
    , m_polkit(new BusNamePresence(m_sources.systemBus, QLatin1String(polkitName), this))
    , m_trayAvailable(m_sources.trayAvailable && m_sources.trayAvailable())
{
    const auto forward = [this] { emit changed(); };
    connect(&m_sources.sessionEvents, &SessionEvents::availabilityChanged, this, forward);
    connect(&m_sources.idleMonitor, &IdleMonitor::idleTimeAvailableChanged, this, forward);
    connect(&m_sources.idleMonitor, &IdleMonitor::idleTimeSourceNameChanged, this, forward);
    connect(&m_sources.hotKeys, &HotKeyManager::shortcutsAvailableChanged, this, forward);
    connect(&m_sources.notifier, &ExpiryNotifier::authorizationStatusChanged, this, forward);
    // Both watchers report through presentChanged and through settled; the latter covers an absent
    // name whose answer has only just arrived.
    for (BusNamePresence* presence : {m_secretService, m_polkit}) {
        connect(presence, &BusNamePresence::presentChanged, this, forward);
        connect(presence, &BusNamePresence::settled, this, forward);
    }
}

DesktopFacilitiesModel::~DesktopFacilitiesModel() = default;

void DesktopFacilitiesModel::refresh()
{
    // The notifier's answer arrives later through authorizationStatusChanged, which the
    // constructor already forwards as changed().
    m_sources.notifier.refreshAuthorizationStatus();
    const bool tray = m_sources.trayAvailable && m_sources.trayAvailable();
    // changed() fires only when the tray's answer flips, so a refresh that finds nothing new wakes
    // no view.
    if (tray != m_trayAvailable) {
        m_trayAvailable = tray;
        emit changed();
    }
}

State DesktopFacilitiesModel::state(Facility facility) const
{
    switch (facility) {
    case Facility::idleTime: return stateOf(m_sources.idleMonitor.idleTimeAvailable());
    case Facility::sleepSignal: return stateOf(m_sources.sessionEvents.isAvailable(SessionEvents::Source::sleep));
    case Facility::screenLockSignal: return stateOf(m_sources.sessionEvents.screenLockAvailable());
    case Facility::tray: return stateOf(m_trayAvailable);
    case Facility::globalShortcut: return stateOf(m_sources.hotKeys.shortcutsAvailable());
    case Facility::notifications:
        // Notification state follows the notifier's authorization: notDetermined maps to unknown,
        // which row() shows as "Not asked yet".
        switch (m_sources.notifier.authorizationStatus()) {
        case ExpiryNotifier::Authorization::authorized: return State::available;
        case ExpiryNotifier::Authorization::denied: return State::missing;
        case ExpiryNotifier::Authorization::notDetermined: return State::unknown;
        }
        return State::unknown;
    case Facility::secretService: return stateOf(*m_secretService);
    // Any key holder other than none counts as available, a software TPM included; its row then
    // names it as try-out only.
    case Facility::tpm: return stateOf(m_sources.keyHolder != VaultKeyHolder::none);
    case Facility::polkit: return stateOf(*m_polkit);
    }
    return State::unknown;
}

QList<DesktopFacilitiesModel::Row> DesktopFacilitiesModel::rows() const
{
    QList<Row> all;
    for (const Facility facility : allFacilities) {
        all << row(facility);
    }
    return all;
}

DesktopFacilitiesModel::Row DesktopFacilitiesModel::row(Facility facility) const
{
    // Title, status and consequence start empty. Facilities that set no source name (screen lock,
    // tray, shortcut, notifications, Secret Service) show a plain "Available".
    Row row{facility, state(facility), {}, {}, {}};
    QString source; // where an available facility comes from
    switch (facility) {
    case Facility::idleTime:
        row.title = tr("Idle time");
        source = m_sources.idleMonitor.idleTimeSourceName();
        row.consequence = tr("“Lock after inactivity” has no effect: the vault locks only by hand and on the "
                             "other signals.");
        break;
    case Facility::sleepSignal:
        row.title = tr("Sleep signal");
        source = QStringLiteral("logind");
        row.consequence = tr("The vault doesn't lock when the computer goes to sleep.");
        break;
    case Facility::screenLockSignal:
        row.title = tr("Screen-lock signal");
        row.consequence = tr("The vault doesn't lock when the screen locks.");
        break;
    case Facility::tray:
        row.title = tr("Tray icon");
        row.consequence = tr("No tray menu: closing the window minimises it instead of hiding it.");
        break;
    case Facility::globalShortcut:
        row.title = tr("Global shortcut");
        row.consequence =
            tr("The quick-search shortcut works only as a custom shortcut of the desktop (see Quick Search).");
        break;
    case Facility::notifications:
        row.title = tr("Notifications");
        row.consequence = tr("Expiry reminders can't be shown.");
        break;
    case Facility::secretService:
        row.title = tr("Secret Service");
        row.consequence = tr("The vault key's record can't be read at the next start, so the vault won't open.");
        break;
    case Facility::tpm:
        row.title = tr("TPM");
        // The TPM's source is set whatever its state but shown only when available: keyHolder
        // softwareTpm gives "Available — software TPM, try-out only".
        source = m_sources.keyHolder == VaultKeyHolder::softwareTpm ? tr("software TPM, try-out only")
                                                                     : tr("hardware");
        row.consequence = tr("Nothing holds the vault key, so no value can be sealed or opened.");
        break;
    case Facility::polkit:
        // Whether an agent will show the prompt can't be told from here.
        row.title = tr("Password prompt (polkit)");
        row.consequence = tr("Reveals and copies can't ask for your password, so they fail.");
        break;
    }
    switch (row.state) {
    case State::available:
        if (facility == Facility::polkit) {
            row.status = tr("polkit present");
        } else {
            row.status = source.isEmpty() ? tr("Available") : tr("Available — %1").arg(source);
        }
        // A consequence was filled in above for every facility, so the available and unknown
        // states clear it again and only missing keeps it.
        row.consequence.clear();
        break;
    case State::missing:
        row.status = tr("Not available");
        break;
    case State::unknown:
        // Unknown reads "Not asked yet" for notifications (authorization notDetermined) and
        // "Checking…" otherwise; the only other unknown source is a bus name that has not yet
        // settled.
        row.status = facility == Facility::notifications ? tr("Not asked yet") : tr("Checking…");
        row.consequence.clear();
        break;
    }
    return row;
}

} // namespace quillvane
