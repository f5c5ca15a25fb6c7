// Pictures of every screen for people to look at (not a test): builds the
// real window in-process over a software sealer whose presence prompt the
// tour answers, fills a demonstration vault, and writes one PNG per screen
// and state, in each language and theme. Run through
// scripts/screenshots.sh, which starts the X server and a temporary
// profile (XDG_CONFIG_HOME, XDG_DATA_HOME).
//
//   quillvane_screenshots OUTPUT_DIR

#include "GatedSoftwareSealer.h"
#include "ScreenshotTour.h"

#include "doubles/ScriptedFileDialogs.h"
#include "shell/AppDelegate.h"
#include "shell/AppLanguage.h"
#include "shell/AppServices.h"
#include "ui/AppTheme.h"
#include "ui/AppTrayIcon.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxStartupAlertPresenter.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

using namespace quillvane;
using namespace quillvane::screenshots;

namespace {

int takeScreenshots(const QDir& output)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    // The launch's steps (QuillvaneApp::run), with the gated software
    // sealer in place of the TPM and file choosers that answer by script.
    QSettings userDefaults;
    AppLanguage language(userDefaults);
    language.applyStored();
    AppTheme theme;
    auto sealer = std::make_shared<GatedSoftwareSealer>();
    testing::ScriptedFileDialogs* fileDialogs = nullptr;
    const auto platform = [&fileDialogs] {
        PlatformFacilities facilities = PlatformFacilities::forThisDesktop();
        auto dialogs = std::make_unique<testing::ScriptedFileDialogs>();
        fileDialogs = dialogs.get();
        facilities.fileDialogs = std::move(dialogs);
        return facilities;
    };
    AppServices services(AppServices::Config{work.filePath(QStringLiteral("vault.sqlite")),
                                             TpmDevice::fromEnvironment(), nullptr, platform, sealer});
    services.setLanguageSwitch([&language](AppLocale locale) { language.switchTo(locale); });
    services.setThemeSwitch([&theme, &userDefaults](ThemePreference preference) {
        storeThemePreference(userDefaults, preference);
        theme.apply(preference);
    });
    MainWindow window;
    AppTrayIcon tray;
    MessageBoxStartupAlertPresenter alerts;
    AppDelegate delegate(services, alerts, window, tray, &userDefaults);
    if (delegate.didFinishLaunching()) {
        std::fprintf(stderr, "the vault did not open: %s\n", qPrintable(*services.startupFailure()));
        return 1;
    }

    ScreenshotTour tour({services, delegate, window, *sealer, *fileDialogs,
                         [&services](AppLocale locale) { services.switchLanguage(locale); },
                         [&services](ThemePreference preference) { services.applyTheme(preference); },
                         QDir(work.path())},
                        output);
    const QStringList written = tour.run();
    services.prepareToQuit();
    for (const QString& file : written) {
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillvane"));
    QApplication::setApplicationName(QStringLiteral("quillvane"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: quillvane_screenshots OUTPUT_DIR\n");
        return 2;
    }
    const QDir output(arguments.at(1));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    try {
        return takeScreenshots(output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillvane_screenshots: %s\n", error.what());
        return 1;
    }
}
