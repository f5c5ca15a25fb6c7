/*
 * Prepares once, then repeats the same walk through the screens for each of two languages and two
 * themes. prepare unlocks, fills the demonstration vault, writes a real backup and a non-UTF-8
 * .env file into the work folder. Each step reaches its state through the services or the screens'
 * buttons, waits with waitUntil or waitForWindow until it shows, pauses with settle, grabs the
 * widget through shoot, and closes what it opened so the next step starts from the main window.
 * lock and unlock flip the sealer's presence flag around the session, so prompts raised by the
 * lock screen or tray panel are dismissed instead of answered. Any timeout, missing child or
 * unwritable file throws std::runtime_error and ends the run.
 */
#include "ScreenshotTour.h"

#include "GatedSoftwareSealer.h"

#include "common/SecretText.h"
#include "doubles/ScriptedFileDialogs.h"
#include "models/ItemDetailModel.h"
#include "models/SettingsSection.h"
#include "shell/AppDelegate.h"
#include "shell/AppServices.h"
#include "ui/BackupPane.h"
#include "ui/ImportDialog.h"
#include "ui/ItemFormDialog.h"
#include "ui/MainContent.h"
#include "ui/MainWindow.h"
#include "ui/PassphraseDialog.h"
#include "ui/PasswordGeneratorPopup.h"
#include "ui/QuickSearchPanel.h"
#include "ui/QuickSearchView.h"
#include "ui/RotateDialog.h"
#include "ui/SecretLineEdit.h"
#include "ui/SettingsSectionList.h"
#include "ui/TrayPanel.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace quillvane::screenshots {

namespace {

// Upper bound for every waitUntil, in milliseconds: 15 seconds before the tour gives up with an
// exception.
constexpr int waitMs = 15000;
// Where the tray icon would sit: the panel opens under it.
const QRect trayIconArea(1880, 0, 24, 24);

// Lets queued work, deferred rebuilds and repaints run before a picture.
void settle()
{
    // Checks no condition; qWait keeps the event loop running for the fixed 250 ms, so posted
    // events and paints are handled in that time.
    QTest::qWait(250);
}

// Polls the condition while processing events; what names the state in the error, e.g. "timed out
// waiting for the unlock".
void waitUntil(const std::function<bool()>& condition, const char* what)
{
    if (!QTest::qWaitFor(condition, waitMs)) {
        throw std::runtime_error(std::string("timed out waiting for ") + what);
    }
}

// Only visible windows count, so a dialog that was rejected and merely hidden is skipped and the
// next search finds the newly shown one; returns nullptr when none is visible.
template <typename Window>
Window* shownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

template <typename Window>
Window& waitForWindow(const char* what)
{
    Window* window = nullptr;
    // The lambda stores the match as a side effect, so the window found by the successful poll is
    // the one returned; settle then lets it finish laying out before it is pictured.
    waitUntil([&window] { return (window = shownWindow<Window>()) != nullptr; }, what);
    settle();
    return *window;
}

QString slug(SecretKind kind)
{
    // File-name part for each kind; a value outside the switch yields an empty string and a name
    // ending in "new-item-form-".
    switch (kind) {
    case SecretKind::apiKey: return QStringLiteral("api-key");
    case SecretKind::login: return QStringLiteral("login");
    case SecretKind::sshKey: return QStringLiteral("ssh-key");
    case SecretKind::envSet: return QStringLiteral("env-set");
    case SecretKind::secureNote: return QStringLiteral("secure-note");
    case SecretKind::recoveryCodes: return QStringLiteral("recovery-codes");
    }
    return {};
}

template <typename Child>
Child& childOf(QWidget& parent, const char* what)
{
    // findChild searches all descendants and takes the first match; a missing widget throws with
    // its name instead of returning null.
    auto* child = parent.findChild<Child*>();
    if (!child) {
        throw std::runtime_error(std::string("no ") + what + " found");
    }
    return *child;
}

} // namespace

ScreenshotTour::ScreenshotTour(Launch launch, QDir outputDir)
    : m_launch(std::move(launch))
    , m_output(std::move(outputDir))
{
}

// Order of the pictures: en-light, en-dark, vi-light, vi-dark; m_written keeps growing across all
// four passes.
QStringList ScreenshotTour::run()
{
    prepare();
    for (const AppLocale locale : {AppLocale::en, AppLocale::vi}) {
        for (const ThemePreference theme : {ThemePreference::light, ThemePreference::dark}) {
            tour(locale, theme);
        }
    }
    return m_written;
}

void ScreenshotTour::prepare()
{
    // The vault must be unlocked before fillDemoVault saves items into it.
    unlock();
    m_items = fillDemoVault(m_launch.services);

    // A backup file for the import sheet, written by the real export.
    BackupManager& backup = m_launch.services.backup();
    m_backupFile = m_launch.workDir.filePath(QStringLiteral("demo.zemsecret"));
    // Set before exportNow, so the scripted file dialog answers the export's save request with
    // this path.
    m_launch.fileDialogs.saveLocation = m_backupFile;
    backup.exportNow(toSecretBytes(QStringLiteral("demo backup passphrase")));
    // The export ends when the manager is no longer busy; an ended export is not proof of success,
    // hence the file check, with the manager's last error in the message.
    waitUntil([&backup] { return !backup.isBusy(); }, "the demo backup");
    if (!QFile::exists(m_backupFile)) {
        throw std::runtime_error("the demo backup was not written: " + backup.lastError().toStdString());
    }

    // Not UTF-8: a .env file the item commands refuse, for the error alert.
    m_refusedEnvFile = m_launch.workDir.filePath(QStringLiteral(".env"));
    QFile refused(m_refusedEnvFile);
    // A negative write result means failure; the file is closed when refused goes out of scope at
    // the end of prepare, before any tour uses it.
    if (!refused.open(QIODevice::WriteOnly) || refused.write("API_KEY=\xff\xfe\n") < 0) {
        throw std::runtime_error("cannot write the refused .env file");
    }
}

void ScreenshotTour::tour(AppLocale locale, ThemePreference theme)
{
    m_launch.switchLanguage(locale);
    m_launch.applyTheme(theme);
    // Prefix of every file this pass writes, giving the "<language>-<theme>-<state>.png" names.
    m_prefix = rawValue(locale) + QLatin1Char('-') + rawValue(theme) + QLatin1Char('-');
    settle();
    // Each step leaves the session unlocked, which the following steps rely on; lockScreen and
    // trayAndQuickSearch lock only briefly.
    lockScreen();
    itemScreens();
    itemForms();
    rotateAndGenerator();
    trashAndError();
    settingsScreens();
    backupSheets();
    trayAndQuickSearch();
}

void ScreenshotTour::lockScreen()
{
    // lock withholds presence first, so the prompt the window may raise on showing the lock screen
    // is dismissed; unlock afterwards restores the session for the next steps.
    lock();
    shoot(m_launch.window, QStringLiteral("lock-screen"));
    unlock();
}

void ScreenshotTour::itemScreens()
{
    AppNavigationState& navigation = m_launch.services.navigation();
    navigation.setSidebarSelection(SidebarSelection::section(SidebarSection::all));
    // No selection, so the main window is pictured with the list and no item open.
    navigation.setSelectedItemIds({});
    settle();
    shoot(m_launch.window, QStringLiteral("main-window"));

    // Pairs of state name and pointer into m_items; the trashed item is not here, it is pictured
    // by trashAndError.
    const std::pair<const char*, const std::string*> shown[] = {
        {"item-api-key", &m_items.apiKey},       {"item-login", &m_items.login},
        {"item-ssh-key", &m_items.sshKey},       {"item-env-set", &m_items.envSet},
        {"item-secure-note", &m_items.secureNote}, {"item-recovery-codes", &m_items.recoveryCodes},
        {"item-expired", &m_items.expired},
    };
    for (const auto& [state, id] : shown) {
        select(*id);
        shoot(m_launch.window, QString::fromLatin1(state));
    }

    select(m_items.apiKey);
    ItemDetailModel& detail = m_launch.delegate.mainContent()->detailModel();
    detail.toggleReveal("key", 0);
    // The revealed state is polled for instead of assumed right after the toggle.
    waitUntil([&detail] { return detail.isRevealed("key", 0); }, "the revealed key");
    settle();
    shoot(m_launch.window, QStringLiteral("revealed-value"));
    // Hidden again so later pictures in this and the next passes show no revealed value.
    detail.hideAll();
}

void ScreenshotTour::itemForms()
{
    ItemActions& actions = m_launch.services.actions();
    // Without a kind, newItem opens the kind chooser; it is rejected before the per-kind forms are
    // opened.
    actions.newItem();
    auto& chooser = waitForWindow<ItemFormDialog>("the kind chooser");
    shoot(chooser, QStringLiteral("new-item-chooser"));
    chooser.reject();
    for (const SecretKind kind : allSecretKinds) {
        actions.newItem(kind);
        // Works because the previous form was hidden by reject, so shownWindow cannot return it
        // again.
        auto& form = waitForWindow<ItemFormDialog>("the item form");
        shoot(form, QStringLiteral("new-item-form-") + slug(kind));
        form.reject();
    }
    settle();
}

void ScreenshotTour::rotateAndGenerator()
{
    select(m_items.apiKey);
    // Starts rotating the API key's "key" field, which opens the rotate sheet.
    m_launch.services.actions().beginRotate(*m_launch.services.items().fetch(m_items.apiKey), "key");
    auto& sheet = waitForWindow<RotateDialog>("the rotate sheet");
    shoot(sheet, QStringLiteral("rotate-sheet"));

    // The generator opens from the sheet's own secret field; it is closed before the sheet is
    // rejected.
    childOf<SecretLineEdit>(sheet, "secret field").generateButton()->click();
    auto& generator = waitForWindow<PasswordGeneratorPopup>("the password generator");
    shoot(generator, QStringLiteral("password-generator"));
    generator.close();
    sheet.reject();
    settle();
}

void ScreenshotTour::trashAndError()
{
    AppNavigationState& navigation = m_launch.services.navigation();
    navigation.setSidebarSelection(SidebarSelection::section(SidebarSection::trash));
    // Selecting the trashed item inside the Trash section shows its detail in the picture.
    navigation.setSelectedItemIds({QString::fromStdString(m_items.trashed)});
    settle();
    shoot(m_launch.window, QStringLiteral("trash"));

    // Back to All before the failing import, so the alert is pictured over the usual list.
    navigation.setSidebarSelection(SidebarSelection::section(SidebarSection::all));
    ItemActions& actions = m_launch.services.actions();
    // Creating an environment set from the non-UTF-8 file fails and raises the error alert.
    actions.newEnvSet(m_refusedEnvFile);
    auto& alert = waitForWindow<QMessageBox>("the error alert");
    shoot(alert, QStringLiteral("error-alert"));
    actions.clearLastError();
    // Waits until clearing the error has closed the alert, so no alert lingers into the next step.
    waitUntil([&alert] { return !alert.isVisible(); }, "the error alert to close");
}

void ScreenshotTour::settingsScreens()
{
    m_launch.services.navigation().setSidebarSelection(SidebarSelection::section(SidebarSection::settings));
    // Found once and reused; each section is pictured as "settings-" plus its raw value.
    auto& sections = childOf<SettingsSectionList>(m_launch.window, "settings section list");
    for (const SettingsSection section : allSettingsSections) {
        sections.setSection(section);
        settle();
        shoot(m_launch.window, QStringLiteral("settings-") + rawValue(section));
    }
}

void ScreenshotTour::backupSheets()
{
    m_launch.services.navigation().setSidebarSelection(SidebarSelection::section(SidebarSection::settings));
    childOf<SettingsSectionList>(m_launch.window, "settings section list").setSection(SettingsSection::backup);
    settle();
    // Looked up after settle, once the backup section has been selected and shown.
    auto& pane = childOf<BackupPane>(m_launch.window, "backup pane");

    pane.exportButton()->click();
    auto& exportSheet = waitForWindow<PassphraseDialog>("the export passphrase sheet");
    const QString passphrase = QStringLiteral("lantern quill harbour");
    // Both fields get the same passphrase, so the sheet is pictured filled in; it is rejected
    // without exporting.
    exportSheet.passphraseField()->setText(passphrase);
    exportSheet.confirmationField()->setText(passphrase);
    settle();
    shoot(exportSheet, QStringLiteral("backup-export"));
    exportSheet.reject();
    settle();

    // Set before the click, so the scripted chooser hands back the backup written in prepare; the
    // sheet is rejected and nothing is imported.
    m_launch.fileDialogs.fileToOpen = m_backupFile;
    pane.importButton()->click();
    auto& importSheet = waitForWindow<ImportDialog>("the import sheet");
    importSheet.passphraseField()->setText(passphrase);
    settle();
    shoot(importSheet, QStringLiteral("backup-import"));
    importSheet.reject();
    settle();
    // Returns to All so the next pass starts from the same place.
    m_launch.services.navigation().setSidebarSelection(SidebarSelection::section(SidebarSection::all));
}

void ScreenshotTour::trayAndQuickSearch()
{
    TrayPanel& panel = *m_launch.delegate.trayPanel();
    VaultSession& session = m_launch.services.session();
    lock();
    // Opening the panel while locked asks at once; the prompt is dismissed.
    panel.popUp(trayIconArea);
    // The prompt is dismissed because presence is withheld; the picture waits until that prompt
    // has finished.
    waitUntil([&session] { return !session.unlockInProgress(); }, "the locked panel's prompt");
    settle();
    shoot(panel, QStringLiteral("tray-locked"));
    panel.hide();

    unlock();
    panel.popUp(trayIconArea);
    settle();
    shoot(panel, QStringLiteral("tray-unlocked"));
    panel.hide();

    QuickSearchPanel& quickSearch = m_launch.services.quickSearch();
    quickSearch.present();
    waitUntil([&quickSearch] { return quickSearch.isVisible(); }, "the quick search");
    // Typed key by key, so the search runs through the field's normal editing path.
    QTest::keyClicks(quickSearch.view()->searchField(), QStringLiteral("pay"));
    settle();
    shoot(quickSearch, QStringLiteral("quick-search"));
    quickSearch.dismiss();
    settle();
}

void ScreenshotTour::unlock()
{
    VaultSession& session = m_launch.services.session();
    // Presence is given before unlocking so the prompt is confirmed; the wait needs both unlocked
    // and no unlock in progress.
    m_launch.sealer.setPresent(true);
    session.unlock();
    waitUntil([&session] { return !session.isLocked() && !session.unlockInProgress(); }, "the unlock");
    settle();
}

void ScreenshotTour::lock()
{
    // From here on every prompt is dismissed, so nothing unlocks by itself.
    m_launch.sealer.setPresent(false);
    m_launch.services.session().lock();
    settle();
}

void ScreenshotTour::select(const std::string& itemId)
{
    // Shows the item inside the All section, then lets the detail pane rebuild.
    m_launch.services.navigation().showItem(SidebarSection::all, QString::fromStdString(itemId));
    settle();
}

void ScreenshotTour::shoot(QWidget& widget, const QString& state)
{
    const QString path = m_output.filePath(m_prefix + state + QStringLiteral(".png"));
    // grab renders the widget into a pixmap and save picks PNG from the suffix; a failed save
    // throws, and each written path is kept in shot order.
    if (!widget.grab().save(path)) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    m_written << path;
}

} // namespace quillvane::screenshots
