/*
 * Builds the running application on top of the services and answers the desktop's later launches.
 * didFinishLaunching either shows the startup alert and stops, or wires the window and tray (which
 * builds the tray panel), installs the screens and menus, starts the services and only then shows
 * the window and tray. The vault session's stateChanged drives the tray's locked look and
 * dismisses the detail view's prompts on a lock. handleLaunchArguments picks the window or the
 * quick search, holding the quick search back until an unlock succeeds.
 */
#include "shell/AppDelegate.h"

#include "platform/FileDialogs.h"
#include "platform/SystemClipboard.h"
#include "services/HotKeyManager.h"
#include "shell/AppServices.h"
#include "shell/FirstFrameProbe.h"
#include "shell/StartupAlert.h"
#include "ui/AppMenus.h"
#include "ui/AppTrayIcon.h"
#include "ui/ItemDetailView.h"
#include "ui/ItemFormDialog.h"
#include "ui/LockScreen.h"
#include "ui/MainContent.h"
#include "ui/MainWindow.h"
#include "ui/QuickSearchPanel.h"
#include "ui/RotateDialog.h"
#include "ui/SettingsSectionList.h"
#include "ui/SettingsView.h"
#include "ui/TrayPanel.h"

#include <QApplication>
#include <QSettings>

namespace quillvane {

AppDelegate::AppDelegate(AppServices& services, StartupAlertPresenter& alerts, MainWindow& mainWindow,
                         AppTrayIcon& tray, QSettings* windowState)
    : m_services(services)
    , m_alerts(alerts)
    , m_mainWindow(mainWindow)
    , m_tray(tray)
    , m_windowState(windowState)
{
}

AppDelegate::~AppDelegate() = default;

std::optional<int> AppDelegate::didFinishLaunching()
{
    // A startup failure ends the launch here: nothing is wired and no screens exist, so
    // mainContent() and trayPanel() both stay null.
    if (const auto& failure = m_services.startupFailure()) {
        m_alerts.present(StartupAlert::forFailure(*failure));
        return startupFailureExitStatus;
    }
    wireWindowAndTray();
    installScreens();
    m_services.start();
    // mainContent() is null until installScreens() sets the central widget, so this dereference
    // must stay after that call.
    FirstFrameProbe::installFromEnvironment(*mainContent()->lockScreen());
    m_mainWindow.show();
    m_tray.show();
    return std::nullopt;
}

void AppDelegate::wireWindowAndTray()
{
    // Closing the window keeps the application running in the tray; where
    // there is no tray the window minimises so it can always be reached.
    QApplication::setQuitOnLastWindowClosed(false);
    m_mainWindow.setHidesOnClose(AppTrayIcon::isAvailable());
    m_services.setMainWindowPresenter([this] { m_mainWindow.present(); });

    VaultSession& session = m_services.session();
    QObject::connect(&m_mainWindow, &MainWindow::wentOutOfSight, &m_services.idleMonitor(),
                     &IdleMonitor::applicationHidden);
    // Set once from the current state, then kept in step by stateChanged; without this call the
    // tray would not match the session until its first change.
    m_tray.setLocked(session.isLocked());
    QObject::connect(&session, &VaultSession::stateChanged, &m_tray,
                     [this, &session] { m_tray.setLocked(session.isLocked()); });
    QObject::connect(&m_tray, &AppTrayIcon::showWindowRequested, &m_mainWindow, &MainWindow::present);
    QObject::connect(&m_tray, &AppTrayIcon::lockRequested, &session, &VaultSession::lock);
    // The window comes forward first; unlock() returns at once and the outcome arrives later
    // through unlockFinished, so the window is already showing when it does.
    QObject::connect(&m_tray, &AppTrayIcon::unlockRequested, &session, [this, &session] {
        m_mainWindow.present();
        session.unlock();
    });
    QObject::connect(&m_tray, &AppTrayIcon::settingsRequested, &m_mainWindow, [this] { showSettings(); });
    QObject::connect(&m_tray, &AppTrayIcon::quitRequested, qApp, &QCoreApplication::quit);
    wireTrayPanel();
}

void AppDelegate::wireTrayPanel()
{
    // The delegate owns the panel; the connections below use it or the window as their context, so
    // they end when the receiver is destroyed.
    m_trayPanel = std::make_unique<TrayPanel>(m_services.session(), m_services.items());
    TrayPanel& panel = *m_trayPanel;
    panel.onCopy = [this](const SecretItem& item) { m_services.actions().copyPrimary(item); };
    panel.onOpen = [this](const SecretItem& item) {
        m_mainWindow.present();
        m_services.navigation().showItem(SidebarSection::all, QString::fromStdString(item.id));
    };
    // Each activation toggles the panel, handing it the icon's current geometry.
    QObject::connect(&m_tray, &AppTrayIcon::iconActivated, &panel, [this] { m_trayPanel->toggle(m_tray.geometry()); });
    QObject::connect(&panel, &TrayPanel::showWindowRequested, &m_mainWindow, &MainWindow::present);
    QObject::connect(&panel, &TrayPanel::settingsRequested, &m_mainWindow, [this] { showSettings(); });
    QObject::connect(&panel, &TrayPanel::quitRequested, qApp, &QCoreApplication::quit);
}

void AppDelegate::showSettings()
{
    m_mainWindow.present();
    // The window is presented first, then navigation switches its sidebar to the Settings section.
    m_services.navigation().setSidebarSelection(SidebarSelection::section(SidebarSection::settings));
}

void AppDelegate::installScreens()
{
    MainContent::Dependencies dependencies = MainContent::dependenciesOf(m_services);
    // Copied before userDefaults() runs below, so the content keeps whatever store the constructor
    // was given, null included.
    dependencies.windowState = m_windowState;
    // setCentralWidget makes the window the owner of the content, so no delete is needed here.
    auto* content = new MainContent(std::move(dependencies));
    m_mainWindow.setCentralWidget(content);

    ItemActions& actions = m_services.actions();
    AppNavigationState& navigation = m_services.navigation();
    // A lambda rather than a value: the view reads the current expiry preference each time it
    // asks, so a change in Settings needs no rebuild.
    auto* detail = new ItemDetailView(content->detailModel(), actions, [this] { return m_services.preferences().expiry(); });
    content->setDetailWidget(detail);
    const auto followTrash = [detail, &navigation] { detail->setInTrash(navigation.sidebarSelection().isTrash()); };
    // Called once for the current selection, then again on every sidebar change.
    followTrash();
    QObject::connect(&navigation, &AppNavigationState::sidebarSelectionChanged, detail, followTrash);
    QObject::connect(detail, &ItemDetailView::errorOccurred, &actions, &ItemActions::setLastError);
    QObject::connect(&m_services.session(), &VaultSession::stateChanged, detail, [this, detail] {
        // An unlock also emits stateChanged; only the locked case dismisses prompts.
        if (m_services.session().isLocked()) {
            detail->dismissPrompts();
        }
    });

    auto* sections = new SettingsSectionList;
    auto* settings = new SettingsView(SettingsView::Services::of(m_services, userDefaults(),
                                                                 [this](ThemePreference theme) { m_services.applyTheme(theme); }));
    settings->follow(*sections);
    QObject::connect(settings, &SettingsView::languageChosen, settings,
                     [this](AppLocale locale) { m_services.switchLanguage(locale); });
    content->setSettingsWidgets(sections, settings);

    SystemClipboard* clipboard = m_services.platform().clipboard.get();
    FileDialogs* dialogs = m_services.platform().fileDialogs.get();
    // The factory captures raw pointers to the platform clipboard and file dialogs; each dialog it
    // makes closes itself when its form reports done.
    content->setFormDialogFactory([clipboard, dialogs](ItemFormModel& form, QWidget* parent) -> QDialog* {
        auto* dialog = new ItemFormDialog(form, *dialogs, [clipboard] { return clipboard->plainText(); }, parent);
        dialog->onDone = [dialog] { dialog->close(); };
        return dialog;
    });
    // The menus live as long as the window whose menu bar holds them.
    new AppMenus(*m_mainWindow.menuBar(),
                 AppMenus::Commands{m_services.actions(), m_services.session(), m_services.navigation(),
                                    [this] { m_mainWindow.present(); }, [content] { content->focusSearch(); },
                                    [] { QCoreApplication::quit(); }},
                 &m_mainWindow);
}

QSettings& AppDelegate::userDefaults()
{
    // With no store given, a default-constructed QSettings is created once and kept for later
    // calls.
    if (!m_windowState) {
        // Tests launch without a defaults store of their own.
        m_ownDefaults = std::make_unique<QSettings>();
        // m_windowState now points into m_ownDefaults, and both live as long as the delegate.
        m_windowState = m_ownDefaults.get();
    }
    return *m_windowState;
}

MainContent* AppDelegate::mainContent() const
{
    return qobject_cast<MainContent*>(m_mainWindow.centralWidget());
}

void AppDelegate::handleLaunchArguments(const QStringList& arguments)
{
    // Any arguments without the quick-search option just bring the window forward.
    if (!arguments.contains(HotKeyManager::quickSearchOption())) {
        m_mainWindow.present();
        return;
    }
    VaultSession& session = m_services.session();
    if (!session.isLocked()) {
        m_services.quickSearch().present();
        return;
    }
    // Locked: the window (its lock screen) now, the quick search once the
    // user has unlocked.
    m_mainWindow.present();
    // Held in a shared_ptr so the lambda can disconnect itself: it runs at the first
    // unlockFinished only, whatever that attempt's outcome.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&session, &VaultSession::unlockFinished, &m_mainWindow, [this, &session, once] {
        QObject::disconnect(*once);
        // unlockFinished also follows a failed or cancelled attempt; then the quick search request
        // is dropped, and a later unlock does not show it.
        if (!session.isLocked()) {
            m_services.quickSearch().present();
        }
    });
}

} // namespace quillvane
