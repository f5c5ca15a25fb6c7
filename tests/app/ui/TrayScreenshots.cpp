// Renders the tray panel (locked, while the password prompt shows, and
// unlocked with its five results) and the tray icon's menu to PNG files,
// for looking at them in both themes and languages:
//   tray_screenshots OUT_DIR [--dark] [--vi]
#include "models/QuickSearchTestItems.h"

#include "common/BackgroundTasks.h"
#include "doubles/FakeSystemClipboard.h"
#include "doubles/ScriptedSealer.h"
#include "domain/SecretVault.h"
#include "services/ClipboardService.h"
#include "services/VaultSession.h"
#include "shell/AppLanguage.h"
#include "ui/AppTheme.h"
#include "ui/AppTrayIcon.h"
#include "ui/TrayPanel.h"

#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

namespace {

void save(QWidget& widget, const QString& path)
{
    // Polishing and processing events first let pending style, layout and retranslation run before
    // the pixels are taken.
    widget.ensurePolished();
    QCoreApplication::processEvents();
    // A file that can't be written stops the run, so a missing picture never goes unnoticed.
    if (!widget.grab().save(path)) {
        qFatal("can't write %s", qPrintable(path));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, since the platform plugin is chosen then; the program
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The first argument is the program name, so the output directory is the second.
    if (arguments.size() < 2) {
        qFatal("usage: tray_screenshots OUT_DIR [--dark] [--vi]");
    }
    const QString out = arguments.at(1);
    AppTheme theme;
    theme.apply(arguments.contains(QStringLiteral("--dark")) ? ThemePreference::dark : ThemePreference::light);
    QTemporaryDir directory;
    // A temporary settings file keeps the language choice away from any real settings.
    QSettings defaults(directory.filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
    AppLanguage language(defaults);
    language.switchTo(arguments.contains(QStringLiteral("--vi")) ? AppLocale::vi : AppLocale::en);

    auto sealer = std::make_shared<ScriptedSealer>();
    AppDatabase database = AppDatabase::inMemory();
    SecretVault vault(database, sealer);
    FakeSystemClipboard systemClipboard;
    ClipboardService clipboard(systemClipboard, [] { return 45; }, [] { return 0ms; });
    BackgroundTasks tasks;
    VaultSession session(vault, clipboard, tasks);
    // Six items, one more than the panel shows, so the unlocked picture shows the results already
    // cut to the limit.
    addItem(database, "Stripe live key", 1, "stripe.com", "billing@acme.dev", DeploymentEnvironment::prod);
    addItem(database, "GitHub deploy token", 2, "github.com", "ci-bot", DeploymentEnvironment::staging);
    addItem(database, "Postgres (local)", 3, "localhost", "postgres", DeploymentEnvironment::dev);
    addItem(database, "AWS root recovery codes", 4, "aws.amazon.com");
    addItem(database, "Personal notes", 5);
    addItem(database, "Sentry DSN", 6, "sentry.io");
    TrayPanel panel(session, ItemRepository(database.dbQueue()), [] { return quickSearchNow; });

    // Opening while locked starts the unlock, so this picture is the locked form with the prompt
    // pending.
    panel.popUp(QRect(1500, 0, 24, 24));
    save(panel, out + QStringLiteral("/tray-locked.png"));

    QSignalSpy finished(&session, &VaultSession::unlockFinished);
    // Confirms the pending prompt and waits up to 5 seconds for the session to report the end.
    if (!sealer->answer(ScriptedSealer::Answer::confirm) || !finished.wait(5000)) {
        qFatal("the unlock did not end");
    }
    save(panel, out + QStringLiteral("/tray-unlocked.png"));
    // "zzz" matches no title, giving the no-matches state.
    panel.model().setQuery(QStringLiteral("zzz"));
    save(panel, out + QStringLiteral("/tray-no-matches.png"));

    AppTrayIcon tray;
    // The menu is shown in its unlocked state.
    tray.setLocked(false);
    QMenu* menu = tray.menu();
    menu->popup(QPoint(100, 100));
    save(*menu, out + QStringLiteral("/tray-menu.png"));
    menu->hide();
    // Dismisses any prompt left so no worker stays blocked when the objects go at exit.
    sealer->dismissAll();
    return 0;
}
