#pragma once

#include "support/ChildProcess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QVariantList>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quillvane::testing {

class PrivateBus;

// One python3-dbusmock process on a private bus, run by the system's
// /usr/bin/python3 (the package installs the module there, not for other
// interpreters on PATH), and the calls of its control interface
// (org.freedesktop.DBus.Mock) that the tests use.
class DbusMock
{
public:
    // Which of the well-known buses the mock takes the private one for; a
    // template of a system service needs `system`.
    enum class Role { session, system };

    // A shipped template, e.g. "logind" or "notification_daemon".
    static std::unique_ptr<DbusMock> fromTemplate(const PrivateBus& bus, Role role, const std::string& templateName,
                                                  const std::string& busName, const std::filesystem::path& logDir);
    // An empty object `path` with `interface` as main interface, owned
    // under `busName`; methods are added with addMethod().
    static std::unique_ptr<DbusMock> object(const PrivateBus& bus, const std::string& busName,
                                            const std::string& path, const std::string& interface,
                                            const std::filesystem::path& logDir);

    DbusMock(const PrivateBus& bus, Role role, std::vector<std::string> arguments, std::string busName,
             const std::filesystem::path& logFile);

    // Ends the process; its name leaves the bus.
    void stop();

    // A call on the control interface of the mock's object `path`; fails
    // the test's expectations by throwing when the mock answers an error.
    QDBusMessage control(const QString& path, const QString& method, const QVariantList& arguments = {}) const;

    void addMethod(const QString& path, const QString& interface, const QString& name, const QString& inSignature,
                   const QString& outSignature, const QString& pythonCode) const;
    // The mock sends signal `interface.name` from `path`. An empty interface
    // means the object's main one.
    void emitSignal(const QString& path, const QString& interface, const QString& name, const QString& signature,
                    const QVariantList& arguments) const;
    // The arguments of each logged call of `method` on `path`, oldest first.
    QList<QVariantList> methodCalls(const QString& path, const QString& method) const;
    void clearCalls(const QString& path) const;

private:
    QDBusConnection m_connection;
    QString m_busName;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace quillvane::testing
