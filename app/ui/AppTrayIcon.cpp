/*
 * Wraps a QSystemTrayIcon with a four-entry context menu and turns its actions and left clicks
 * into signals for the owner. The lock entry emits lockRequested or unlockRequested depending on
 * m_locked. setLocked updates that flag and retranslates. An application-wide event filter
 * retranslates every text on a language change.
 */
#include "ui/AppTrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>

namespace quillvane {

AppTrayIcon::AppTrayIcon(QObject* parent)
    : QObject(parent)
    , m_menu(new QMenu)
{
    m_icon.setIcon(QIcon::fromTheme(QStringLiteral("quillvane"), QIcon(QStringLiteral(":/app/quillvane.svg"))));
    m_show = m_menu->addAction(QString());
    m_menu->addSeparator();
    m_lock = m_menu->addAction(QString());
    m_settings = m_menu->addAction(QString());
    m_menu->addSeparator();
    m_quit = m_menu->addAction(QString());
    m_icon.setContextMenu(m_menu);

    connect(m_show, &QAction::triggered, this, &AppTrayIcon::showWindowRequested);
    connect(m_lock, &QAction::triggered, this, [this] {
        if (m_locked) {
            emit unlockRequested();
        } else {
            emit lockRequested();
        }
    });
    connect(m_settings, &QAction::triggered, this, &AppTrayIcon::settingsRequested);
    connect(m_quit, &QAction::triggered, this, &AppTrayIcon::quitRequested);
    // Only Trigger, a single left click, is forwarded; other activation reasons such as a double
    // click are dropped here.
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            emit iconActivated();
        }
    });
    // Installed on qApp so that LanguageChange, which is sent to the application, reaches
    // eventFilter.
    qApp->installEventFilter(this);
    retranslate();
}

AppTrayIcon::~AppTrayIcon()
{
    // The menu was created without a QObject parent, so nothing else deletes it.
    delete m_menu;
}

bool AppTrayIcon::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void AppTrayIcon::show()
{
    // Without a tray the icon stays hidden and the call does nothing.
    if (isAvailable()) {
        m_icon.show();
    }
}

void AppTrayIcon::setLocked(bool locked)
{
    m_locked = locked;
    retranslate();
}

bool AppTrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    // Never consumes the event: every event, LanguageChange included, still goes on to its target.
    return QObject::eventFilter(watched, event);
}

void AppTrayIcon::retranslate()
{
    // The tooltip and the lock entry depend on m_locked, which is why setLocked calls this
    // function too.
    m_icon.setToolTip(m_locked ? tr("Quillvane — locked") : tr("Quillvane — unlocked"));
    m_show->setText(tr("Show Quillvane"));
    m_lock->setText(m_locked ? tr("Unlock…") : tr("Lock Now"));
    m_settings->setText(tr("Settings…"));
    m_quit->setText(tr("Quit Quillvane"));
}

} // namespace quillvane
