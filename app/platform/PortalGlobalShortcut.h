#pragma once

#include "platform/GlobalShortcut.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

class QDBusError;
class QDBusMessage;

namespace quillvane {

// A global shortcut through the desktop portal's GlobalShortcuts interface
// (org.freedesktop.portal.GlobalShortcuts), the way Wayland compositors let
// an application have one: a session is created, the shortcut is bound in
// it with the combination as the preferred trigger (the desktop may ask the
// user, who may choose another), and the portal signals Activated for each
// press. Each registration starts a new session, so a changed combination
// is offered afresh. A portal without the interface makes this facility
// unavailable.
class PortalGlobalShortcut final : public GlobalShortcut
{
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
    // The one shortcut this application binds.
    static inline const QString shortcutId = QStringLiteral("quick-search");

    explicit PortalGlobalShortcut(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalGlobalShortcut() override;

    bool isAvailable() const override { return m_available; }
    void registerHotKey(const HotKey& hotKey) override;
    void unregisterHotKey() override;

    // The combination as the shortcuts specification writes a trigger:
    // "CTRL+ALT+s", "LOGO+SHIFT+F5"; empty for a key this side cannot name.
    static QString preferredTrigger(const HotKey& hotKey);

private slots:
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);

private:
    enum class Step { idle, creatingSession, binding, bound };

    // Calls `method` with a request token in `options` and waits for the
    // Response on the request's object path.
    void request(const QString& method, const QVariantList& arguments, const QString& token, Step step);
    QString newToken();
    QString requestPath(const QString& token) const;
    void bind();
    void closeSession();
    void callFailed(const QDBusError& error);
    void refuse(const QString& reason);

    QDBusConnection m_bus;
    bool m_available = true;
    HotKey m_hotKey;
    Step m_step = Step::idle;
    QString m_pendingRequest; // the object path whose Response is awaited
    QString m_session;
    quint64 m_tokens = 0;
};

} // namespace quillvane
