/*
 * Follows the portal's color-scheme setting. The constructor subscribes to SettingChanged and then
 * sends an asynchronous Read. The reply, and each later matching signal, is decoded by fromSetting
 * and passed to setScheme, which emits schemeChanged only when the value actually differs.
 */
#include "platform/PortalColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace quillvane {

PortalColorScheme::PortalColorScheme(QDBusConnection bus, QObject* parent)
    : DesktopColorScheme(parent)
    , m_bus(std::move(bus))
{
    // The subscription comes before the Read, so a change announced while the read is still
    // pending is still seen.
    m_bus.connect(service, objectPath, interface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("Read"));
    read << appearanceNamespace << colorSchemeKey;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        // A failed read, such as no portal or no such key, leaves the current scheme as it is:
        // noPreference unless a change has already arrived.
        if (!reply.isError()) {
            setScheme(fromSetting(reply.value().variant()));
        }
    });
}

PortalColorScheme::Scheme PortalColorScheme::fromSetting(const QVariant& value)
{
    QVariant inner = value;
    // Unwraps any depth of nesting: a QDBusVariant holding a QDBusVariant holding uint 1 ends as
    // uint 1, which gives dark.
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>()) {
        inner = inner.value<QDBusVariant>().variant();
    }
    // Only an unsigned 32-bit value counts; an int 1 or a string gives noPreference.
    if (inner.metaType() != QMetaType::fromType<uint>()) {
        return Scheme::noPreference;
    }
    switch (inner.toUInt()) {
    case 1:
        return Scheme::dark;
    case 2:
        return Scheme::light;
    default:
        return Scheme::noPreference;
    }
}

void PortalColorScheme::onSettingChanged(const QString& settingNamespace, const QString& key,
                                         const QDBusVariant& value)
{
    if (settingNamespace == appearanceNamespace && key == colorSchemeKey) {
        setScheme(fromSetting(value.variant()));
    }
}

void PortalColorScheme::setScheme(Scheme scheme)
{
    if (m_scheme != scheme) {
        m_scheme = scheme;
        emit schemeChanged();
    }
}

} // namespace quillvane
