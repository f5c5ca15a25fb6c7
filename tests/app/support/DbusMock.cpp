/*
 * Runs one python3-dbusmock child process on a PrivateBus and talks to it over the test's
 * connection. The two factories only build the mock's argument list and log file name. The
 * constructor starts the process and blocks until the bus name is owned, so control calls can
 * follow at once. control() sends blocking calls on the mock interface and throws on an error
 * reply; the other methods wrap it. Replies come back as QDBusArgument, which listFrom() and
 * plain() turn into ordinary QVariant lists.
 */
#include "support/DbusMock.h"

#include "support/PrivateBus.h"
#include "support/SessionBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QThread>

#include <stdexcept>

namespace quillvane::testing {

namespace {

const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// Declared ahead because listFrom() and plain() call each other for nested arrays and structs.
QVariant plain(const QVariant& value);

// A D-Bus array or struct that Qt left marshalled, as a list of plain values.
QVariantList listFrom(const QDBusArgument& argument)
{
    QVariantList values;
    // Any other current type gives an empty list.
    if (argument.currentType() == QDBusArgument::ArrayType) {
        argument.beginArray();
        while (!argument.atEnd()) {
            // asVariant() reads one element and advances; plain() unwraps it in case it is nested.
            values << plain(argument.asVariant());
        }
        argument.endArray();
    } else if (argument.currentType() == QDBusArgument::StructureType) {
        argument.beginStructure();
        while (!argument.atEnd()) {
            values << plain(argument.asVariant());
        }
        argument.endStructure();
    }
    return values;
}

// Unwraps a QDBusVariant recursively and turns a marshalled QDBusArgument into a list. Any other
// value is returned unchanged.
QVariant plain(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>()) {
        return plain(value.value<QDBusVariant>().variant());
    }
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        return listFrom(value.value<QDBusArgument>());
    }
    return value;
}

} // namespace

// The role picks the mock's bus flag; the log is named after the template.
std::unique_ptr<DbusMock> DbusMock::fromTemplate(const PrivateBus& bus, Role role, const std::string& templateName,
                                                 const std::string& busName, const std::filesystem::path& logDir)
{
    return std::make_unique<DbusMock>(bus, role,
                                      std::vector<std::string>{role == Role::system ? "--system" : "--session",
                                                               "--template", templateName},
                                      busName, logDir / (templateName + ".log"));
}

// Positional arguments name the bus name, object path and interface; this always uses the session
// role.
std::unique_ptr<DbusMock> DbusMock::object(const PrivateBus& bus, const std::string& busName, const std::string& path,
                                           const std::string& interface, const std::filesystem::path& logDir)
{
    return std::make_unique<DbusMock>(bus, Role::session, std::vector<std::string>{busName, path, interface}, busName,
                                      logDir / (busName + ".log"));
}

DbusMock::DbusMock(const PrivateBus& bus, Role role, std::vector<std::string> arguments, std::string busName,
                   const std::filesystem::path& logFile)
    : m_connection(bus.connection())
    , m_busName(QString::fromStdString(busName))
{
    // The system interpreter runs the module, followed by the factory's arguments.
    std::vector<std::string> argv{"/usr/bin/python3", "-m", "dbusmock"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_process = std::make_unique<ChildProcess>(ChildProcess::Options{
        argv,
        {{role == Role::system ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS", bus.address()}},
        {},
        std::nullopt,
        logFile});
    // Throws with the log path if the name is not taken in time.
    if (!waitForBusName(bus.address(), busName, 15)) {
        throw std::runtime_error("dbusmock did not take " + busName + "; see " + logFile.string());
    }
}

void DbusMock::stop()
{
    // Destroying the ChildProcess ends the mock.
    m_process.reset();
    // Stopped means gone from the bus, not just signalled.
    for (int i = 0; i < 500 && m_connection.interface()->isServiceRegistered(m_busName); ++i) {
        QThread::msleep(10);
    }
}

QDBusMessage DbusMock::control(const QString& path, const QString& method, const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_busName, path, mockInterface, method);
    call.setArguments(arguments);
    // Blocks for up to 10 seconds for the reply.
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, 10'000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw std::runtime_error(("dbusmock " + method + ": " + reply.errorMessage()).toStdString());
    }
    return reply;
}

void DbusMock::addMethod(const QString& path, const QString& interface, const QString& name,
                         const QString& inSignature, const QString& outSignature, const QString& pythonCode) const
{
    control(path, QStringLiteral("AddMethod"), {interface, name, inSignature, outSignature, pythonCode});
}

void DbusMock::emitSignal(const QString& path, const QString& interface, const QString& name,
                          const QString& signature, const QVariantList& arguments) const
{
    QVariantList wrapped;
    for (const QVariant& argument : arguments) {
        // Each argument is wrapped as a variant so the list marshals as "av". The signature passed
        // to EmitSignal gives the real types.
        wrapped << QVariant::fromValue(QDBusVariant(argument));
    }
    control(path, QStringLiteral("EmitSignal"), {interface, name, signature, QVariant::fromValue(wrapped)});
}

QList<QVariantList> DbusMock::methodCalls(const QString& path, const QString& method) const
{
    // a(tav): (timestamp, arguments) per call.
    const QDBusMessage reply = control(path, QStringLiteral("GetMethodCalls"), {method});
    QList<QVariantList> calls;
    // The reply is a(tav). Each call becomes [timestamp, args] and value(1) keeps the args; for
    // example, a call with ("x", 3) yields ["x", 3].
    for (const QVariant& call : listFrom(reply.arguments().value(0).value<QDBusArgument>())) {
        calls << call.toList().value(1).toList();
    }
    return calls;
}

void DbusMock::clearCalls(const QString& path) const
{
    control(path, QStringLiteral("ClearCalls"));
}

} // namespace quillvane::testing
