#include "ui/GeneralSettingsPage.h"

#include "models/DesktopFacilitiesModel.h"
#include "services/HotKeyManager.h"
#include "services/LoginItemManager.h"
#include "ui/DesktopFacilitiesView.h"
#include "ui/HotKeyRecorder.h"
#include "ui/Retranslation.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

namespace quillvane {

GeneralSettingsPage::GeneralSettingsPage(LoginItemManager& loginItem, HotKeyManager& hotKeys,
                                         DesktopFacilitiesModel& desktop, QWidget* parent)
    : SettingsPage(parent)
    , m_loginItem(loginItem)
    , m_desktop(desktop)
{
    SettingsGroup* startup = addGroup();
    m_launchAtLogin = new QCheckBox(startup);
    m_launchAtLogin->setObjectName(QStringLiteral("launchAtLogin"));
    startup->addWide(m_launchAtLogin);
    // No approval step here: the autostart entry takes effect as written.
    m_loginItemError = startup->addCallout(CalloutTone::red);
    m_loginItemError->setObjectName(QStringLiteral("loginItemError"));
    m_loginItemError->hide();
    connect(m_launchAtLogin, &QCheckBox::toggled, this, &GeneralSettingsPage::setLoginItem);

    SettingsGroup* quickSearch = addGroup();
    m_recorder = new HotKeyRecorder(hotKeys, quickSearch);
    QLabel* shortcutLabel = quickSearch->addRow(m_recorder);
    // Where the desktop has no global shortcuts, the recorder's advice names
    // a command line to bind: it gets the group's whole width, not the
    // field column's.
    QLabel* advice = m_recorder->advice();
    quickSearch->addWide(advice);
    QLabel* quickSearchNote = quickSearch->addCallout(CalloutTone::secondary);

    SettingsGroup* thisDesktop = addGroup();
    thisDesktop->setObjectName(QStringLiteral("thisDesktop"));
    QLabel* desktopNote = thisDesktop->addCallout(CalloutTone::secondary);
    thisDesktop->addWide(new DesktopFacilitiesView(desktop, thisDesktop));

    retranslate(this, [=, this] {
        startup->setTitle(tr("Startup"));
        m_launchAtLogin->setText(tr("Launch at login"));
        quickSearch->setTitle(tr("Quick Search"));
        shortcutLabel->setText(tr("Quick search shortcut"));
        advice->setText(HotKeyManager::customShortcutAdvice());
        quickSearchNote->setText(tr("Works from any app. Return copies the first match, Ctrl+Return opens it."));
        thisDesktop->setTitle(tr("This Desktop"));
        desktopNote->setText(tr("What this desktop offers Quillvane, and what you go without where it doesn't."));
    });
    showLoginItemState();
}

void GeneralSettingsPage::showEvent(QShowEvent* event)
{
    // Neither has a change signal: a change made elsewhere shows when the
    // page is shown again.
    showLoginItemState();
    m_desktop.refresh();
    SettingsPage::showEvent(event);
}

void GeneralSettingsPage::setLoginItem(bool on)
{
    try {
        if (on) {
            m_loginItem.enable();
        } else {
            m_loginItem.disable();
        }
        m_loginItemError->clear();
    } catch (const LoginItemManager::Error& error) {
        m_loginItemError->setText(error.message());
    }
    m_loginItemError->setHidden(m_loginItemError->text().isEmpty());
    // The toggle shows what the entry really is, also after a failure.
    showLoginItemState();
}

void GeneralSettingsPage::showLoginItemState()
{
    const QSignalBlocker quiet(m_launchAtLogin);
    m_launchAtLogin->setChecked(m_loginItem.isEnabled());
}

} // namespace quillvane
