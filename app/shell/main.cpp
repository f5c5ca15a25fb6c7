#include "shell/ProcessHardening.h"
#include "shell/QuillvaneApp.h"
#include "shell/TerminationSignalWatcher.h"
#include "ui/MessageBoxStartupAlertPresenter.h"

#include <QApplication>
#include <QSettings>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    // Before anything else: no secret may ever be in a dumpable process.
    if (const std::string failure = quillvane::disableCoreDumpsAndTracing(); !failure.empty()) {
        std::fprintf(stderr, "quillvane: %s\n", failure.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    // These name the user defaults file: ~/.config/Quillvane/quillvane.conf.
    QApplication::setOrganizationName(QStringLiteral("Quillvane"));
    QApplication::setApplicationName(QStringLiteral("quillvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillvane"));
    QApplication::setDesktopFileName(QStringLiteral("quillvane"));

    QSettings userDefaults;
    quillvane::MessageBoxStartupAlertPresenter alerts;
    try {
        const quillvane::TerminationSignalWatcher terminationSignals;
        return quillvane::QuillvaneApp(userDefaults, alerts).run();
    } catch (const std::exception& error) {
        // Only reached when not even a substitute could be set up (no data
        // directory, no in-memory database): there is nothing to show.
        std::fprintf(stderr, "quillvane: %s\n", error.what());
        return 1;
    }
}
