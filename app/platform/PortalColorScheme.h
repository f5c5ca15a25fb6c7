#pragma once

#include "platform/DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>

namespace quillvane {

// The desktop's colour scheme through the desktop portal's Settings
// interface: "color-scheme" in the "org.freedesktop.appearance" namespace
// (GNOME 42 and later, KDE Plasma, and the other desktops with a portal
// backend that keeps it). It is read once, without waiting, and followed
// through SettingChanged. No portal, or a portal without the setting,
// means no preference.
class PortalColorScheme final : public DesktopColorScheme
{
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
    static inline const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
    static inline const QString colorSchemeKey = QStringLiteral("color-scheme");

    explicit PortalColorScheme(QDBusConnection bus, QObject* parent = nullptr);

    Scheme scheme() const override { return m_scheme; }

    // The setting's value (1 dark, 2 light, anything else no preference),
    // also when a portal wraps it in more than one variant, as some do.
    static Scheme fromSetting(const QVariant& value);

private slots:
    void onSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);

private:
    void setScheme(Scheme scheme);

    QDBusConnection m_bus;
    Scheme m_scheme = Scheme::noPreference;
};

} // namespace quillvane
