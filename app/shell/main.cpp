#include "custody/KeychainStore.h"
#include "custody/TpmDevice.h"
#include "shell/GraphicalSession.h"
#include "shell/ProcessHardening.h"
#include "shell/QuillvaneApp.h"
#include "shell/SingleInstance.h"
#include "shell/TerminationSignalWatcher.h"
#include "ui/MessageBoxStartupAlertPresenter.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char* argv[])
{
    // Before anything else: no secret may ever be in a dumpable process.
    if (const std::string failure = quillvane::disableCoreDumpsAndTracing(); !failure.empty()) {
        std::fprintf(stderr, "quillvane: %s\n", failure.c_str());
        return 1;
    }

    if (const auto why = quillvane::whyNoGraphicalSession()) {
        std::fprintf(stderr, "quillvane: %s\n", why->c_str());
        return quillvane::noGraphicalSessionExitStatus;
    }

    QApplication app(argc, argv);
    // These name the user defaults file: ~/.config/Quillvane/quillvane.conf.
    QApplication::setOrganizationName(QStringLiteral("Quillvane"));
    QApplication::setApplicationName(QStringLiteral("quillvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillvane"));
    QApplication::setDesktopFileName(QStringLiteral("quillvane"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("quillvane"), QIcon(QStringLiteral(":/app/quillvane.svg"))));

    // A second launch hands its arguments to the running Quillvane (which
    // shows its window, or the quick search) and ends.
    const QStringList arguments = QApplication::arguments().mid(1);
    quillvane::SingleInstance instance;
    if (instance.claimOrHandOver(arguments) == quillvane::SingleInstance::Role::handedOver) {
        return 0;
    }

    QSettings userDefaults;
    quillvane::MessageBoxStartupAlertPresenter alerts;
    try {
        const quillvane::TerminationSignalWatcher terminationSignals;
        // Always the real TPM (or the one QUILLVANE_TPM_TCTI names) and the
        // real Secret Service: this binary never picks a software key itself.
        quillvane::QuillvaneApp application(userDefaults, alerts, quillvane::TpmDevice::fromEnvironment(),
                                            std::make_shared<quillvane::KeychainStore>());
        application.setSingleInstance(&instance);
        return application.run(arguments);
    } catch (const std::exception& error) {
        // Only reached when not even a substitute could be set up (no data
        // directory, no in-memory database): there is nothing to show.
        std::fprintf(stderr, "quillvane: %s\n", error.what());
        return 1;
    }
}
