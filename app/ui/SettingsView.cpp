/*
 * Builds the four settings pages into a stack, one page for each section, and gives each page only
 * the services it uses from the Services bundle. Services::of fills that bundle from the
 * application's services, the desktop tray check and the D-Bus buses. The desktop-facilities model
 * is built first and shared by reference with the General page. follow ties the page shown to a
 * section list.
 */
#include "ui/SettingsView.h"

#include "shell/AppServices.h"
#include "ui/AppearanceSettingsPage.h"
#include "ui/BackupPane.h"
#include "ui/GeneralSettingsPage.h"
#include "ui/SecuritySettingsPage.h"
#include "ui/SettingsSectionList.h"

#include <QSystemTrayIcon>

namespace quillvane {

SettingsView::Services SettingsView::Services::of(AppServices& services, QSettings& userDefaults,
                                                  std::function<void(ThemePreference)> applyTheme)
{
    using Holder = DesktopFacilitiesModel::VaultKeyHolder;
    // No sealer gives none; a sealer on a software TPM gives softwareTpm; any other sealer gives
    // tpm.
    const Holder keyHolder =
        !services.tpmSealer() ? Holder::none : (services.runsOnSoftwareTpm() ? Holder::softwareTpm : Holder::tpm);
    return Services{
        .preferences = services.preferences(),
        .backup = services.backup(),
        .notifier = services.expiryNotifier(),
        .hotKeys = services.hotKeys(),
        .loginItem = services.loginItem(),
        .idleMonitor = services.idleMonitor(),
        .sessionEvents = *services.platform().sessionEvents,
        .userDefaults = userDefaults,
        .applyTheme = std::move(applyTheme),
        .keyHolder = keyHolder,
        .trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); },
        .notificationSettings = NotificationSettingsCommand::forThisDesktop(),
        .sessionBus = QDBusConnection::sessionBus(),
        .systemBus = QDBusConnection::systemBus(),
        .clock = systemClock(),
    };
}

SettingsView::SettingsView(Services services, QWidget* parent)
    : QStackedWidget(parent)
    , m_desktop(new DesktopFacilitiesModel(
          DesktopFacilitiesModel::Sources{
              .sessionEvents = services.sessionEvents,
              .idleMonitor = services.idleMonitor,
              .hotKeys = services.hotKeys,
              .notifier = services.notifier,
              .trayAvailable = services.trayAvailable,
              .keyHolder = services.keyHolder,
              .sessionBus = services.sessionBus,
              .systemBus = services.systemBus,
          },
          this))
    , m_general(new GeneralSettingsPage(services.loginItem, services.hotKeys, *m_desktop, this))
    , m_security(new SecuritySettingsPage(services.preferences, services.notifier,
                                          std::move(services.notificationSettings), this))
    , m_backup(new BackupPane(services.backup, services.clock, this))
    , m_appearance(new AppearanceSettingsPage(services.userDefaults, std::move(services.applyTheme), this))
{
    setObjectName(QStringLiteral("settingsView"));
    // In the order of SettingsSection.
    addWidget(m_general);
    addWidget(m_security);
    addWidget(m_backup);
    addWidget(m_appearance);
    connect(m_appearance, &AppearanceSettingsPage::languageChosen, this, &SettingsView::languageChosen);
}

SettingsView::~SettingsView() = default;

SettingsSection SettingsView::section() const
{
    // The stack index and the enum position agree only because the pages were added in section
    // order.
    return allSettingsSections[std::size_t(currentIndex())];
}

void SettingsView::showSection(SettingsSection section)
{
    setCurrentIndex(int(section));
}

void SettingsView::follow(SettingsSectionList& list)
{
    // Shows the list's section at once, then on each change; the list emits only on a real change.
    showSection(list.section());
    connect(&list, &SettingsSectionList::sectionChanged, this, &SettingsView::showSection);
}

} // namespace quillvane
