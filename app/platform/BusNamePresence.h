#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

namespace quillvane {

// Whether a D-Bus service can be reached on a bus: it has an owner now, or
// the bus starts it on demand (it is activatable). Asked without blocking
// at construction, then followed as owners come and go. A bus that is not
// connected has no services. For the settings screen's list of what this
// desktop offers (the Secret Service, polkit).
class BusNamePresence : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool present READ isPresent NOTIFY presentChanged)

public:
    BusNamePresence(QDBusConnection bus, QString name, QObject* parent = nullptr);

    QString name() const { return m_name; }
    bool isPresent() const { return m_owned || m_activatable; }
    // Both questions were answered (at once when the bus is not connected).
    bool isSettled() const { return m_pendingAnswers == 0; }

signals:
    void presentChanged(bool present);
    void settled();

private:
    void ask(const QString& method, const QVariantList& arguments, std::function<void(const QVariant&)> then);
    void update(bool owned, bool activatable);

    QDBusConnection m_bus;
    QString m_name;
    QDBusServiceWatcher m_watcher;
    bool m_owned = false;
    bool m_activatable = false;
    bool m_ownerChangeSeen = false;
    int m_pendingAnswers = 0;
};

} // namespace quillvane
