#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

namespace quillvane {

// Quillvane's icon in the desktop's tray (StatusNotifierItem where the
// desktop offers one): the way back to a closed window, and the lock. A
// left click asks for the tray panel; the menu (right click, or the only
// thing a desktop whose tray shows only menus offers) holds the same
// commands: Show Quillvane, Lock Now or Unlock…, Settings… and Quit. Its
// texts follow the interface language.
//
// isAvailable() is false where the desktop has no tray (GNOME without an
// extension): the window then minimises on close instead of hiding.
class AppTrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit AppTrayIcon(QObject* parent = nullptr);
    ~AppTrayIcon() override;

    static bool isAvailable();

    // Shows the icon when the desktop has a tray.
    void show();
    // The menu offers Unlock… while locked, Lock Now while unlocked.
    void setLocked(bool locked);

    // Where the icon is on the screen; empty where the tray does not say
    // (a StatusNotifierItem host).
    QRect geometry() const { return m_icon.geometry(); }
    // The menu (tests read its texts).
    QMenu* menu() const { return m_menu; }

signals:
    void showWindowRequested();
    void lockRequested();
    void unlockRequested();
    void settingsRequested();
    void quitRequested();
    // A left click on the icon.
    void iconActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();

    QSystemTrayIcon m_icon;
    QMenu* m_menu = nullptr;
    QAction* m_show = nullptr;
    QAction* m_lock = nullptr;
    QAction* m_settings = nullptr;
    QAction* m_quit = nullptr;
    bool m_locked = true;
};

} // namespace quillvane
