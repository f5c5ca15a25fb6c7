#pragma once

#include "DemoVault.h"

#include "shell/AppLocale.h"
#include "shell/ThemePreference.h"

#include <QDir>
#include <QStringList>

#include <functional>

class QWidget;

namespace quillvane {
class AppDelegate;
class AppServices;
class MainWindow;
namespace testing {
class ScriptedFileDialogs;
}
}

namespace quillvane::screenshots {

class GatedSoftwareSealer;

// Walks the launched application through its screens and states and
// writes one PNG of each, named "<language>-<theme>-<state>.png", for every
// language and theme. States are reached the way a user's actions reach
// them: the session, the navigation state, the item commands and the
// screens' own buttons. Separate windows (sheets, alerts, popups, panels)
// are pictured on their own.
class ScreenshotTour
{
public:
    struct Launch
    {
        AppServices& services;
        AppDelegate& delegate;
        MainWindow& window;
        GatedSoftwareSealer& sealer;
        testing::ScriptedFileDialogs& fileDialogs;
        // What choosing a language or a theme in Settings does.
        std::function<void(AppLocale)> switchLanguage;
        std::function<void(ThemePreference)> applyTheme;
        // Scratch space for the backup file and the refused .env file.
        QDir workDir;
    };

    ScreenshotTour(Launch launch, QDir outputDir);

    // Fills the demonstration vault, then pictures everything; the files
    // written, in order. Throws std::runtime_error when a state cannot be
    // reached.
    QStringList run();

private:
    void prepare();
    void tour(AppLocale locale, ThemePreference theme);
    void lockScreen();
    void itemScreens();
    void itemForms();
    void rotateAndGenerator();
    void trashAndError();
    void settingsScreens();
    void backupSheets();
    void trayAndQuickSearch();

    void unlock();
    void lock();
    void select(const std::string& itemId);
    void shoot(QWidget& widget, const QString& state);

    Launch m_launch;
    QDir m_output;
    DemoItems m_items;
    QString m_backupFile;
    QString m_refusedEnvFile;
    QString m_prefix;
    QStringList m_written;
};

} // namespace quillvane::screenshots
