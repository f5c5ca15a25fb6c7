/*
 * Drives the settings screen through SettingsRig to check that controls show stored values, store
 * the user's changes at once and react to the desktop's state. Each test builds a fresh rig,
 * stores values in the settings repository or user defaults, then builds the view, finds widgets
 * by object name and checks what was written or shown. Data-driven tests pair a _data table with a
 * body that reads its columns through QFETCH. BracketingTranslator wraps every text it is asked
 * for in brackets, so after a language-change event an unbracketed text is one that wasn't looked
 * up again.
 */
#include "SettingsTestRig.h"

#include "models/KindVocabulary.h"
#include "ui/AppearanceSettingsPage.h"
#include "ui/GeneralSettingsPage.h"
#include "ui/SecuritySettingsPage.h"
#include "ui/SegmentedPicker.h"
#include "ui/HotKeyRecorder.h"
#include "ui/SettingsSectionList.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// Every text in brackets: shows which texts were looked up again.
class BracketingTranslator final : public QTranslator
{
public:
    // Not empty, so it is always asked. Context and disambiguation are ignored. %n becomes plain
    // digits, so "%n seconds" with n = 60 becomes "[60 seconds]".
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int n) const override
    {
        QString text = QString::fromUtf8(source);
        if (n >= 0)
            text.replace(QLatin1String("%n"), QString::number(n));
        return QLatin1Char('[') + text + QLatin1Char(']');
    }
};

} // namespace

class SettingsViewTest : public QObject
{
    Q_OBJECT

private slots:
    // Each picker shows the stored value, or the default for one that is not
    // allowed, and stores the user's pick at once.
    void pickersWriteThrough_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");  // not allowed: the default shows
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("written");

        // 600 isn't among the offered choices, so the default 300 shows. Picking 900 writes "900".
        QTest::newRow("idle timeout") << "idleTimeout" << "autoLock.idleSeconds" << "600" << 300 << 900 << "900";
        // "+60" is still read as 60.
        QTest::newRow("idle never") << "idleTimeout" << "autoLock.idleSeconds" << "+60" << 60 << 0 << "0";
        QTest::newRow("API key expiry, never") << "expiry.apiKey" << "expiry.ttlDays.apiKey" << "45" << 90 << 0
                                               << "0";
        // Text that isn't a number falls back to the 180-day default for logins.
        QTest::newRow("login expiry") << "expiry.login" << "expiry.ttlDays.login" << "abc" << 180 << 30 << "30";
        // An empty value shows 0, the "Never" choice.
        QTest::newRow("recovery codes expiry") << "expiry.recoveryCodes" << "expiry.ttlDays.recoveryCodes" << ""
                                               << 0 << 365 << "365";
        QTest::newRow("clipboard") << "clipboardSeconds" << "clipboard.clearSeconds" << "20" << 45 << 120 << "120";
        // The leading space makes the value unreadable, so the 45-second default shows.
        QTest::newRow("clipboard, leading space") << "clipboardSeconds" << "clipboard.clearSeconds" << " 30" << 45
                                                  << 15 << "15";
        QTest::newRow("reveal") << "revealSeconds" << "reveal.hideSeconds" << "45" << 30 << 60 << "60";
        QTest::newRow("reuse, every reveal asks") << "authReuseSeconds" << "auth.reuseSeconds" << "5" << 30 << 0
                                                  << "0";
        QTest::newRow("keep") << "keep" << "backup.keep" << "7" << 5 << 20 << "20";
        // An unknown schedule name shows Off. Picking Daily stores the name "daily", not its
        // number.
        QTest::newRow("schedule") << "schedule" << "backup.schedule" << "hourly" << int(BackupManager::Schedule::off)
                                  << int(BackupManager::Schedule::daily) << "daily";
    }

    void pickersWriteThrough()
    {
        QFETCH(QString, picker);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(int, picked);
        QFETCH(QString, written);
        SettingsRig rig;
        // The value is stored before find() first builds the view, so the picker reads it while
        // the view is built.
        rig.settings.set(key.toStdString(), stored.toStdString());

        auto* control = rig.find<ChoicePicker>(picker);
        QVERIFY(control);
        QCOMPARE(control->value(), shown);

        // choose() emits activated as a click would, so this checks the write-through path, not
        // just setCurrentIndex.
        choose(control, picked);
        QCOMPARE(rig.settings.get(key.toStdString()), std::optional(written.toStdString()));
        QCOMPARE(control->value(), picked);
    }

    // The options offered, in order: five clipboard choices, three reveal
    // choices, and nothing between "Every reveal asks" and 10 seconds.
    void pickerOptions_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("idle") << "idleTimeout" << QList<int>{60, 300, 900, 1800, 0}
                              << QStringList{"1 minute", "5 minutes", "15 minutes", "30 minutes", "Never"};
        QTest::newRow("clipboard") << "clipboardSeconds" << QList<int>{15, 30, 45, 60, 120}
                                   << QStringList{"15 seconds", "30 seconds", "45 seconds", "60 seconds",
                                                  "120 seconds"};
        QTest::newRow("reveal") << "revealSeconds" << QList<int>{15, 30, 60}
                                << QStringList{"15 seconds", "30 seconds", "60 seconds"};
        QTest::newRow("reuse") << "authReuseSeconds" << QList<int>{0, 10, 30, 60, 300}
                               << QStringList{"Every reveal asks", "10 seconds", "30 seconds", "60 seconds",
                                              "300 seconds"};
        QTest::newRow("expiry") << "expiry.sshKey" << QList<int>{0, 30, 90, 180, 365}
                                << QStringList{"Never", "30 days", "90 days", "180 days", "365 days"};
        QTest::newRow("keep") << "keep" << QList<int>{3, 5, 10, 20}
                              << QStringList{"3 backups", "5 backups", "10 backups", "20 backups"};
        QTest::newRow("schedule") << "schedule" << QList<int>{0, 1, 2} << QStringList{"Off", "Daily", "Weekly"};
    }

    void pickerOptions()
    {
        QFETCH(QString, picker);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, labels);
        SettingsRig rig;
        auto* control = rig.find<ChoicePicker>(picker);
        QVERIFY(control);
        // The values and their order both matter: the "Never" entry of 0 comes last for idle and
        // first for expiry and reuse.
        QCOMPARE(control->values(), values);
        QStringList shown;
        for (int i = 0; i < control->count(); ++i)
            shown << control->itemText(i);
        QCOMPARE(shown, labels);
    }

    // One picker per kind, titled with the kind's plural name, in kind order.
    void defaultExpiryHasOnePickerPerKind()
    {
        SettingsRig rig;
        // The API key picker's parent serves as the group every kind's picker must share.
        QWidget* group = rig.view().securityPage()->expiryPicker(SecretKind::apiKey)->parentWidget();
        for (const SecretKind kind : allSecretKinds) {
            ChoicePicker* picker = rig.view().securityPage()->expiryPicker(kind);
            QCOMPARE(picker->parentWidget(), group);
            bool titled = false;
            // A label counts as the title only when it is the picker's buddy and its text equals
            // the kind's plural title.
            for (QLabel* candidate : group->findChildren<QLabel*>())
                titled |= candidate->buddy() == picker && candidate->text() == kindTitle(kind);
            QVERIFY2(titled, qPrintable(kindTitle(kind)));
        }
    }

    // The toggles store the auto-lock policy at once.
    void autoLockTogglesWriteThrough_data()
    {
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("initially");
        QTest::newRow("sleep") << "lockOnSleep" << "autoLock.onSleep" << true;
        QTest::newRow("screen lock") << "lockOnScreenLock" << "autoLock.onScreenLock" << true;
        QTest::newRow("hidden") << "lockWhenHidden" << "autoLock.whenHidden" << false;
    }

    void autoLockTogglesWriteThrough()
    {
        QFETCH(QString, toggle);
        QFETCH(QString, key);
        QFETCH(bool, initially);
        SettingsRig rig;
        rig.view().showSection(SettingsSection::security);
        rig.view().show();
        auto* box = rig.find<QCheckBox>(toggle);
        QCOMPARE(box->isChecked(), initially);

        // A real mouse click near the left edge at mid-height, so the toggle goes through the same
        // path as a user's click.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        // Each toggle stores "1" for on and "0" for off, the opposite of its initial state.
        QCOMPARE(rig.settings.get(key.toStdString()), std::optional<std::string>(initially ? "0" : "1"));
        // Toggling a lock trigger must leave the idle timeout at its five-minute default.
        QCOMPARE(rig.preferences->autoLock().idleTimeout, AutoLockPolicy::IdleTimeout::fiveMinutes);
    }

    // Opening Settings shows General; switching to Security, leaving
    // Settings and coming back shows Security again. Clearing the selection
    // changes nothing.
    void sectionIsRemembered()
    {
        SettingsRig rig;
        SettingsSectionList list;
        SettingsView& view = rig.view();
        view.follow(list);
        list.show();
        view.show();
        QCOMPARE(list.section(), SettingsSection::general);
        QCOMPARE(view.section(), SettingsSection::general);

        // The list's rows follow the enum's order, so the enum value is also the row index.
        QListWidgetItem* security = list.item(int(SettingsSection::security));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(security).center());
        QCOMPARE(view.section(), SettingsSection::security);

        list.hide();
        view.hide();
        list.show();
        view.show();
        QCOMPARE(list.section(), SettingsSection::security);
        QCOMPARE(view.section(), SettingsSection::security);

        // Clearing the selection leaves Security selected, so the view keeps its section too.
        list.clearSelection();
        QCOMPARE(list.selectedItems().value(0), security);
        QCOMPARE(view.section(), SettingsSection::security);

        QStringList titles;
        for (int row = 0; row < list.count(); ++row)
            titles << list.item(row)->text();
        QCOMPARE(titles, (QStringList{"General", "Security", "Backup", "Appearance"}));
    }

    // The warning shows only for a known "no" (no notification service),
    // and its button only where the desktop's settings page is known.
    void notificationsWarning_data()
    {
        QTest::addColumn<DesktopNotifications::Authorization>("answer");
        QTest::addColumn<bool>("commandKnown");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("button");
        using A = DesktopNotifications::Authorization;
        // Only a known denial shows the warning. A missing settings command hides just the button,
        // and "not determined" counts as no answer.
        QTest::newRow("denied, GNOME") << A::denied << true << true << true;
        QTest::newRow("denied, unknown desktop") << A::denied << false << true << false;
        QTest::newRow("authorized") << A::authorized << true << false << false;
        QTest::newRow("not asked yet") << A::notDetermined << true << false << false;
    }

    void notificationsWarning()
    {
        QFETCH(DesktopNotifications::Authorization, answer);
        QFETCH(bool, commandKnown);
        QFETCH(bool, warning);
        QFETCH(bool, button);
        SettingsRig rig;
        // Both are set before view() builds the view, so the page is built with this answer and
        // command.
        rig.notifications.authorization = answer;
        if (commandKnown)
            rig.notificationSettings = std::make_unique<NotificationSettingsCommand>(
                NotificationSettingsCommand{"/usr/bin/gnome-control-center", {"notifications"}});
        SettingsView& view = rig.view();
        SecuritySettingsPage* page = view.securityPage();
        // The warning stays hidden until the section is shown, even when the answer is a denial.
        QVERIFY(page->notificationsWarning()->isHidden());

        // Showing the section asks the desktop again.
        view.showSection(SettingsSection::security);
        view.show();
        // QTRY_COMPARE waits, because the refreshed status arrives later through the rig's
        // background tasks.
        QTRY_COMPARE(rig.notifier->authorizationStatus(), answer);
        QCOMPARE(page->notificationsWarning()->isVisible(), warning);
        // Without a known command the page builds no button at all, not just a hidden one.
        QCOMPARE(page->openNotificationSettingsButton() != nullptr, commandKnown);
        QCOMPARE(page->openNotificationSettingsButton() && page->openNotificationSettingsButton()->isVisible(),
                 button);
    }

    // Where the desktop offers no global shortcuts, the Quick Search row
    // says so and gives the command to bind instead.
    void quickSearchWithoutGlobalShortcuts()
    {
        SettingsRig rig;
        // This must be set before view(), because open() reads it when building the HotKeyManager.
        rig.globalShortcuts = false;
        rig.view().show();
        QLabel* advice = rig.view().generalPage()->hotKeyRecorder()->advice();
        QVERIFY(advice->isVisible());
        QVERIFY(advice->text().contains(HotKeyManager::quickSearchCommand()));
        QCOMPARE(rig.view().desktopFacilities().row(DesktopFacilitiesModel::Facility::globalShortcut).state,
                 DesktopFacilitiesModel::State::missing);
    }

    // The toggle writes the autostart entry; where the folder can't be
    // written it stays off and says why in red.
    void launchAtLogin()
    {
        SettingsRig rig;
        QTemporaryDir config;
        // The variable is set before forThisApplication(), which places the autostart entry under
        // this temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        LoginItemManager loginItem = LoginItemManager::forThisApplication();
        rig.open();
        // The screen is built here rather than with rig.view(), because the rig's login item
        // writes to its own folder. Fields not given keep their defaults.
        SettingsView view({.preferences = *rig.preferences,
                           .backup = *rig.backup,
                           .notifier = *rig.notifier,
                           .hotKeys = *rig.hotKeys,
                           .loginItem = loginItem,
                           .idleMonitor = *rig.idleMonitor,
                           .sessionEvents = rig.sessionEvents,
                           .userDefaults = rig.userDefaults,
                           .applyTheme = {}});
        view.show();
        QCheckBox* toggle = view.generalPage()->launchAtLogin();
        QCOMPARE(toggle->isChecked(), false);

        toggle->click();
        QVERIFY(QFile::exists(config.filePath("autostart/quillvane.desktop")));
        QCOMPARE(toggle->isChecked(), true);
        QVERIFY(view.generalPage()->loginItemError()->isHidden());

        toggle->click();
        QVERIFY(!QFile::exists(config.filePath("autostart/quillvane.desktop")));
        QCOMPARE(toggle->isChecked(), false);

        // The configuration folder is a file: nothing can be written under it.
        QVERIFY(QDir(config.path()).removeRecursively());
        QVERIFY(QFile(config.path()).open(QIODevice::WriteOnly));
        toggle->click();
        // Unset right after the failing click, so later tests don't inherit the temporary path.
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(toggle->isChecked(), false);
        QVERIFY(view.generalPage()->loginItemError()->isVisible());
        QCOMPARE(view.generalPage()->loginItemError()->text(),
                 QStringLiteral("Can't create the folder %1.").arg(config.filePath("autostart")));
        // QTemporaryDir removes a folder, not the file left at its path, so the file is removed
        // here.
        QFile::remove(config.path());
    }

    // Theme and language go to the user defaults and take effect at once.
    void appearanceWritesTheUserDefaults()
    {
        SettingsRig rig;
        // "blue" isn't a known theme, so the picker shows System.
        rig.userDefaults.setValue("themePreference", "blue");
        rig.userDefaults.setValue("languagePreference", "en");
        SettingsView& view = rig.view();
        QSignalSpy chosen(&view, &SettingsView::languageChosen);
        AppearanceSettingsPage* page = view.appearancePage();
        QCOMPARE(page->themePicker()->value(), int(ThemePreference::system));
        QCOMPARE(page->languagePicker()->value(), int(AppLocale::en));
        QStringList segments;
        for (QAbstractButton* button : page->languagePicker()->buttons())
            segments << button->text();
        // VI comes before EN, so button 0 below is Vietnamese.
        QCOMPARE(segments, (QStringList{"VI", "EN"}));

        // The third theme segment is Dark. It is stored by name and handed once to applyTheme.
        page->themePicker()->buttons().at(2)->click();
        QCOMPARE(rig.userDefaults.value("themePreference").toString(), QStringLiteral("dark"));
        QCOMPARE(rig.appliedThemes, std::vector<ThemePreference>{ThemePreference::dark});

        page->languagePicker()->buttons().at(0)->click();
        QCOMPARE(rig.userDefaults.value("languagePreference").toString(), QStringLiteral("vi"));
        // Choosing a language emits languageChosen once with the locale, for others to act on.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<AppLocale>(), AppLocale::vi);
    }

    // A language change reaches every text of the screen, the section list
    // and the pickers' options included, keeping what is picked.
    void everyTextIsRetranslated()
    {
        SettingsRig rig;
        SettingsSectionList list;
        SettingsView& view = rig.view();
        auto* clipboard = rig.find<ChoicePicker>("clipboardSeconds");
        // A non-default pick before the change shows that retranslating the options keeps the
        // current value.
        choose(clipboard, 60);

        BracketingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QEvent languageChange(QEvent::LanguageChange);
        // The list isn't a child of the view, so each gets its own event. The translator is
        // removed afterwards so it can't affect later tests.
        QCoreApplication::sendEvent(&view, &languageChange);
        QCoreApplication::sendEvent(&list, &languageChange);
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(list.item(0)->text(), QStringLiteral("[General]"));
        QCOMPARE(clipboard->currentText(), QStringLiteral("[60 seconds]"));
        QCOMPARE(clipboard->value(), 60);
        for (QGroupBox* group : view.findChildren<QGroupBox*>())
            QVERIFY2(group->title().isEmpty() || group->title().startsWith('['), qPrintable(group->title()));
        // Except the shortcut recorder's, which has texts of its own.
        QWidget* recorder = view.generalPage()->hotKeyRecorder();
        for (QLabel* label : view.findChildren<QLabel*>()) {
            // Labels that show a pixmap have no text to check.
            if (recorder->isAncestorOf(label) || !label->pixmap().isNull())
                continue;
            QVERIFY2(label->text().isEmpty() || label->text().startsWith('['), qPrintable(label->text()));
        }
    }
};

QTEST_MAIN(SettingsViewTest)
#include "SettingsViewTest.moc"
