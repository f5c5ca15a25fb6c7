/*
 * Builds three groups from pickers and check boxes: auto-lock, per-kind default expiry and secret
 * timings. Every change is stored in AppPreferences as it happens. The auto-lock and expiry
 * handlers read the current policy, alter one field and set the whole policy back, while the three
 * timing pickers connect straight to their setters. Each preference change signal runs
 * showPreferences, which redraws every control, so values changed elsewhere show here. The orange
 * notifications warning follows the notifier's authorization status, which showEvent asks the
 * notifier to refresh each time the page appears.
 */
#include "ui/SecuritySettingsPage.h"

#include "models/KindVocabulary.h"
#include "models/NamedColor.h"
#include "models/PreferenceChoices.h"
#include "models/SymbolIcons.h"
#include "services/ExpiryNotifier.h"
#include "shell/AppPreferences.h"
#include "ui/ChoicePicker.h"
#include "ui/Retranslation.h"
#include "ui/SymbolLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace quillvane {

SecuritySettingsPage::SecuritySettingsPage(AppPreferences& preferences, ExpiryNotifier& notifier,
                                           std::optional<NotificationSettingsCommand> notificationSettings,
                                           QWidget* parent)
    : SettingsPage(parent)
    , m_preferences(preferences)
    , m_notifier(notifier)
    , m_notificationSettings(std::move(notificationSettings))
{
    SettingsGroup* autoLock = addGroup();
    m_idleTimeout = new ChoicePicker(&PreferenceChoices::idleTimeouts, autoLock);
    m_idleTimeout->setObjectName(QStringLiteral("idleTimeout"));
    QLabel* idleLabel = autoLock->addRow(m_idleTimeout);
    connect(m_idleTimeout, &ChoicePicker::chosen, this, [this](int seconds) {
        AutoLockPolicy policy = m_preferences.autoLock();
        // A raw value that idleTimeoutFromRaw rejects leaves the stored timeout as it was; the
        // other auto-lock fields are kept either way.
        policy.idleTimeout = AutoLockPolicy::idleTimeoutFromRaw(seconds).value_or(policy.idleTimeout);
        m_preferences.setAutoLock(policy);
    });
    m_lockOnSleep = addToggle(autoLock, QStringLiteral("lockOnSleep"), &AutoLockPolicy::lockOnSleep);
    m_lockOnScreenLock = addToggle(autoLock, QStringLiteral("lockOnScreenLock"), &AutoLockPolicy::lockOnScreenLock);
    m_lockWhenHidden = addToggle(autoLock, QStringLiteral("lockWhenHidden"), &AutoLockPolicy::lockWhenHidden);

    SettingsGroup* expiry = addGroup();
    // Kept only to hand each kind's label to the retranslate callback below, which copies the map.
    std::map<SecretKind, QLabel*> kindLabels;
    for (const SecretKind kind : allSecretKinds) {
        auto* picker = new ChoicePicker(&PreferenceChoices::expiryDays, expiry);
        // Each picker's object name is "expiry." plus the kind's raw value, so the per-kind
        // pickers are told apart by name.
        picker->setObjectName(QStringLiteral("expiry.%1").arg(QLatin1String(rawValue(kind))));
        kindLabels[kind] = expiry->addRow(picker);
        m_expiry[kind] = picker;
        // kind is captured by value, so each picker writes its own kind's days; only that kind's
        // entry in ttlDays changes.
        connect(picker, &ChoicePicker::chosen, this, [this, kind](int days) {
            ExpiryPolicy policy = m_preferences.expiry();
            policy.ttlDays[kind] = days;
            m_preferences.setExpiry(policy);
        });
    }
    QLabel* expiryNote = expiry->addCallout(CalloutTone::secondary);
    m_notificationsWarning = makeNotificationsWarning(expiry);
    // Its visibility is set by showNotificationsWarning, first at the end of the constructor.
    expiry->addWide(m_notificationsWarning);

    SettingsGroup* secrets = addGroup();
    m_clipboard = new ChoicePicker(&PreferenceChoices::clipboardSeconds, secrets);
    m_clipboard->setObjectName(QStringLiteral("clipboardSeconds"));
    QLabel* clipboardLabel = secrets->addRow(m_clipboard);
    // Plain seconds values: the chosen number goes to the setter unchanged.
    connect(m_clipboard, &ChoicePicker::chosen, &m_preferences, &AppPreferences::setClipboardSeconds);
    m_reveal = new ChoicePicker(&PreferenceChoices::revealSeconds, secrets);
    m_reveal->setObjectName(QStringLiteral("revealSeconds"));
    QLabel* revealLabel = secrets->addRow(m_reveal);
    connect(m_reveal, &ChoicePicker::chosen, &m_preferences, &AppPreferences::setRevealSeconds);
    m_authReuse = new ChoicePicker(&PreferenceChoices::authReuseSeconds, secrets);
    m_authReuse->setObjectName(QStringLiteral("authReuseSeconds"));
    QLabel* authReuseLabel = secrets->addRow(m_authReuse);
    connect(m_authReuse, &ChoicePicker::chosen, &m_preferences, &AppPreferences::setAuthReuseSeconds);
    QLabel* secretsNote = secrets->addCallout(CalloutTone::secondary);

    // [=, this] copies the group and label pointers and the kindLabels map into the callback, so
    // it still has them after the constructor returns.
    retranslate(this, [=, this] {
        autoLock->setTitle(tr("Auto-Lock"));
        idleLabel->setText(tr("Lock after inactivity"));
        m_lockOnSleep->setText(tr("Lock when the computer sleeps"));
        m_lockOnScreenLock->setText(tr("Lock when the screen locks"));
        m_lockWhenHidden->setText(tr("Lock when the app is hidden"));
        expiry->setTitle(tr("Default Expiry"));
        for (const auto& [kind, label] : kindLabels) {
            label->setText(kindTitle(kind));
        }
        expiryNote->setText(tr("Applied when an item is created or rotated. Reminders arrive 14, 7 and 1 day "
                               "before, and on the day."));
        secrets->setTitle(tr("Secrets"));
        clipboardLabel->setText(tr("Clear clipboard after"));
        revealLabel->setText(tr("Hide revealed values after"));
        authReuseLabel->setText(tr("One password prompt covers reveals for"));
        secretsNote->setText(tr("Every reveal and copy is opened by this computer's TPM after the desktop asks for "
                                "your password. This setting only decides how long one answer is reused."));
    });

    // Any of these changes redraws the whole page rather than just the one control concerned.
    connect(&m_preferences, &AppPreferences::autoLockChanged, this, &SecuritySettingsPage::showPreferences);
    connect(&m_preferences, &AppPreferences::expiryChanged, this, &SecuritySettingsPage::showPreferences);
    connect(&m_preferences, &AppPreferences::clipboardSecondsChanged, this, &SecuritySettingsPage::showPreferences);
    connect(&m_preferences, &AppPreferences::revealSecondsChanged, this, &SecuritySettingsPage::showPreferences);
    connect(&m_preferences, &AppPreferences::authReuseSecondsChanged, this, &SecuritySettingsPage::showPreferences);
    // Authorization changes come from the notifier, not the preferences, so the warning has its
    // own handler.
    connect(&m_notifier, &ExpiryNotifier::authorizationStatusChanged, this,
            &SecuritySettingsPage::showNotificationsWarning);
    // Runs after every control exists, since showPreferences writes to all of them; the warning
    // likewise needs m_notificationsWarning built.
    showPreferences();
    showNotificationsWarning();
}

void SecuritySettingsPage::showEvent(QShowEvent* event)
{
    // The permission may have changed in the desktop's settings meanwhile.
    m_notifier.refreshAuthorizationStatus();
    SettingsPage::showEvent(event);
}

QCheckBox* SecuritySettingsPage::addToggle(SettingsGroup* group, const QString& name, bool AutoLockPolicy::*flag)
{
    auto* toggle = new QCheckBox(group);
    toggle->setObjectName(name);
    group->addWide(toggle);
    // One lambda shape serves every toggle: the pointer to member picks which AutoLockPolicy flag
    // the box writes.
    connect(toggle, &QCheckBox::toggled, this, [this, flag](bool on) {
        AutoLockPolicy policy = m_preferences.autoLock();
        policy.*flag = on;
        m_preferences.setAutoLock(policy);
    });
    return toggle;
}

QWidget* SecuritySettingsPage::makeNotificationsWarning(SettingsGroup* group)
{
    auto* warning = new QWidget(group);
    warning->setObjectName(QStringLiteral("notificationsWarning"));
    auto* row = new QHBoxLayout(warning);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* icon = new SymbolLabel(Symbol::bellSlash, 16, warning);
    icon->setColor(color(NamedColor::orange));
    QLabel* text = makeCallout(CalloutTone::orange, warning);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    // Without a command the button is never made and m_openNotificationSettings stays null, which
    // the retranslate callback checks.
    if (m_notificationSettings) {
        m_openNotificationSettings = new QPushButton(warning);
        m_openNotificationSettings->setObjectName(QStringLiteral("openNotificationSettings"));
        row->addWidget(m_openNotificationSettings, 0, Qt::AlignTop);
        // Connected only when m_notificationSettings holds a command, so start() always has one to
        // run.
        connect(m_openNotificationSettings, &QPushButton::clicked, this,
                [this] { m_notificationSettings->start(); });
    }
    retranslate(warning, [this, text] {
        text->setText(tr("Notifications are turned off for Quillvane, so reminders can't be shown."));
        if (m_openNotificationSettings) {
            m_openNotificationSettings->setText(tr("Open Notification Settings"));
        }
    });
    return warning;
}

void SecuritySettingsPage::showPreferences()
{
    const AutoLockPolicy& policy = m_preferences.autoLock();
    // rawValue turns the stored timeout back into the seconds the picker lists.
    m_idleTimeout->setValue(int(AutoLockPolicy::rawValue(policy.idleTimeout)));
    for (auto [toggle, on] : {std::pair{m_lockOnSleep, policy.lockOnSleep},
                              std::pair{m_lockOnScreenLock, policy.lockOnScreenLock},
                              std::pair{m_lockWhenHidden, policy.lockWhenHidden}}) {
        // Without the blocker, setting a box would fire toggled and call setAutoLock again from
        // inside a change notification.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
    }
    for (const auto& [kind, picker] : m_expiry) {
        picker->setValue(int(m_preferences.expiry().ttl(kind)));
    }
    // The timing pickers show the seconds as stored, the same numbers their chosen signals pass to
    // the setters.
    m_clipboard->setValue(m_preferences.clipboardSeconds());
    m_reveal->setValue(m_preferences.revealSeconds());
    m_authReuse->setValue(m_preferences.authReuseSeconds());
}

void SecuritySettingsPage::showNotificationsWarning()
{
    // Only a known "no": not while the desktop has not been asked yet.
    m_notificationsWarning->setVisible(m_notifier.authorizationStatus() == ExpiryNotifier::Authorization::denied);
}

} // namespace quillvane
