#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace quillvane {

// One Quillvane per user session. The first process owns the session-bus
// name com.orvandel.zem-secret and answers Activate(arguments) there; a
// later launch hands its arguments to it ("show the window", or
// --quick-search) and ends.
//
// Without a session bus nothing can be claimed or asked: the process runs
// on its own and `isAvailable()` says so.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.orvandel.ZemSecret")

public:
    static constexpr const char* serviceName = "com.orvandel.zem-secret";
    static constexpr const char* objectPath = "/com/orvandel/ZemSecret";

    enum class Role {
        first,        // this process owns the name and answers later launches
        handedOver,   // another process owns it and took the arguments
        alone,        // no session bus: this process runs on its own
    };

    explicit SingleInstance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the name, or hands `arguments` to its owner. Call once.
    Role claimOrHandOver(const QStringList& arguments);

    bool isAvailable() const { return m_bus.isConnected(); }

public slots:
    // Called over the bus by a later launch.
    Q_SCRIPTABLE void Activate(const QStringList& arguments);

signals:
    // A later launch asked for the window (or the quick search, when its
    // arguments hold --quick-search).
    void activationRequested(const QStringList& arguments);

private:
    QDBusConnection m_bus;
    bool m_owner = false;
};

} // namespace quillvane
