#include "support/DbusMock.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"
#include "support/Xvfb.h"

#include "ui/AppTrayIcon.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");

struct MenuEntry
{
    int id = 0;
    QString label;
};

// The entries of a com.canonical.dbusmenu layout, (ia{sv}av), depth first;
// separators have no label and are left out.
void readLayout(const QDBusArgument& layout, QList<MenuEntry>& entries)
{
    int id = 0;
    QVariantMap properties;
    layout.beginStructure();
    layout >> id >> properties;
    if (properties.contains(QStringLiteral("label"))) {
        entries.append({id, properties.value(QStringLiteral("label")).toString()});
    }
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        readLayout(child.variant().value<QDBusArgument>(), entries);
    }
    layout.endArray();
    layout.endStructure();
}

} // namespace

// The tray icon as a desktop with a StatusNotifierItem host sees it (KDE
// Plasma, GNOME with the AppIndicator extension, most panels): it registers
// with the watcher, and the host reads its menu over com.canonical.dbusmenu
// and sends clicks back. The watcher is a python-dbusmock object on a
// private session bus; the test plays the host over a connection of its own.
class AppTrayIconStatusNotifierTest : public QObject
{
    Q_OBJECT

public:
    explicit AppTrayIconStatusNotifierTest(std::filesystem::path dir)
        : m_dir(std::move(dir))
    {
    }

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>(m_dir / "bus");
        m_watcher = DbusMock::object(*m_bus, watcherService.toStdString(), watcherPath.toStdString(),
                                     watcherService.toStdString(), m_dir);
        m_watcher->control(watcherPath, QStringLiteral("AddProperty"),
                           {watcherService, QStringLiteral("IsStatusNotifierHostRegistered"),
                            QVariant::fromValue(QDBusVariant(true))});
        m_watcher->addMethod(watcherPath, watcherService, QStringLiteral("RegisterStatusNotifierItem"),
                             QStringLiteral("s"), QString(), QString());
        // Qt connects to the session bus when the tray is first asked about.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(m_bus->address()));

        QVERIFY(AppTrayIcon::isAvailable());
        m_tray = std::make_unique<AppTrayIcon>();
        m_tray->show();
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->methodCalls(watcherPath, QStringLiteral("RegisterStatusNotifierItem")).size(),
                                  1, 10000);
        m_item = m_watcher->methodCalls(watcherPath, QStringLiteral("RegisterStatusNotifierItem"))[0].value(0).toString();
        QVERIFY(!m_item.isEmpty());
    }

    void cleanupTestCase()
    {
        m_tray.reset();
        m_watcher.reset();
        m_bus.reset();
    }

    // What the panel shows: the menu's commands, the lock entry following
    // the vault's state, and the state in the tooltip.
    void theHostSeesTheMenuAndTheState()
    {
        m_tray->setLocked(true);
        QTRY_COMPARE(labels(), (QStringList{QStringLiteral("Show Quillvane"), QStringLiteral("Unlock…"),
                                            QStringLiteral("Settings…"), QStringLiteral("Quit Quillvane")}));
        QTRY_COMPARE(toolTipTitle(), QStringLiteral("Quillvane — locked"));
        // No icon theme here names the icon, so its pixels go with it.
        QVERIFY(largestIconWidth() >= 16);

        m_tray->setLocked(false);
        QTRY_COMPARE(labels().value(1), QStringLiteral("Lock Now"));
        QTRY_COMPARE(toolTipTitle(), QStringLiteral("Quillvane — unlocked"));
    }

    // A click on the icon asks for the panel; a click on a menu entry runs
    // its command.
    void clicksFromTheHostReachTheApplication()
    {
        QSignalSpy activated(m_tray.get(), &AppTrayIcon::iconActivated);
        QVERIFY(call(itemPath, itemInterface, QStringLiteral("Activate"), {0, 0}).type()
                == QDBusMessage::ReplyMessage);
        QTRY_COMPARE(activated.size(), 1);

        m_tray->setLocked(false);
        QSignalSpy lock(m_tray.get(), &AppTrayIcon::lockRequested);
        QSignalSpy quit(m_tray.get(), &AppTrayIcon::quitRequested);
        click(QStringLiteral("Lock Now"));
        QTRY_COMPARE(lock.size(), 1);
        click(QStringLiteral("Quit Quillvane"));
        QTRY_COMPARE(quit.size(), 1);
    }

private:
    // A call to the tray's objects, answered by this process's own event
    // loop: it is sent without blocking and waited for with events running.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_item, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = m_bus->connection().asyncCall(message, 10000);
        if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 11000)) {
            return {};
        }
        return pending.reply();
    }

    QList<MenuEntry> menu()
    {
        const QDBusMessage reply
            = call(QStringLiteral("/MenuBar"), menuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList()});
        QList<MenuEntry> entries;
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2) {
            readLayout(reply.arguments()[1].value<QDBusArgument>(), entries);
        }
        return entries;
    }

    QStringList labels()
    {
        QStringList texts;
        for (const MenuEntry& entry : menu()) {
            texts << entry.label;
        }
        return texts;
    }

    void click(const QString& label)
    {
        for (const MenuEntry& entry : menu()) {
            if (entry.label == label) {
                call(QStringLiteral("/MenuBar"), menuInterface, QStringLiteral("Event"),
                     {entry.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no menu entry %1").arg(label)));
    }

    QVariant itemProperty(const QString& name)
    {
        const QDBusMessage reply = call(itemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {itemInterface, name});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            ? reply.arguments()[0].value<QDBusVariant>().variant()
            : QVariant();
    }

    // The widest of the IconPixmap property's images.
    int largestIconWidth()
    {
        return widestImage(itemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>());
    }

    // The title of the ToolTip property, (sa(iiay)ss).
    QString toolTipTitle()
    {
        const QDBusArgument toolTip = itemProperty(QStringLiteral("ToolTip")).value<QDBusArgument>();
        if (toolTip.currentType() != QDBusArgument::StructureType) {
            return {};
        }
        QString iconName;
        QString title;
        QString text;
        toolTip.beginStructure();
        toolTip >> iconName;
        widestImage(toolTip);
        toolTip >> title >> text;
        toolTip.endStructure();
        return title;
    }

    // Reads an image list, a(iiay), and gives the width of its widest whole
    // image (0 for none).
    static int widestImage(const QDBusArgument& images)
    {
        int widest = 0;
        images.beginArray();
        while (!images.atEnd()) {
            int width = 0;
            int height = 0;
            QByteArray pixels;
            images.beginStructure();
            images >> width >> height >> pixels;
            images.endStructure();
            if (pixels.size() == qsizetype(width) * height * 4) {
                widest = std::max(widest, width);
            }
        }
        images.endArray();
        return widest;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<DbusMock> m_watcher;
    std::unique_ptr<AppTrayIcon> m_tray;
    QString m_item; // the tray's bus name, as registered with the watcher
};

int main(int argc, char** argv)
{
    // The D-Bus tray belongs to Qt's X11 platform theme: a private X server,
    // whatever display or session the test started in.
    TemporaryDirectory dir("quillvane-tray");
    const Xvfb xvfb(dir.path());
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    AppTrayIconStatusNotifierTest test(dir.path());
    return QTest::qExec(&test, argc, argv);
}

#include "AppTrayIconStatusNotifierTest.moc"
