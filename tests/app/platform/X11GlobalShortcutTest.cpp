#include "models/QuickSearchTestItems.h"
#include "support/ChildProcess.h"
#include "support/TemporaryDirectory.h"
#include "support/Xvfb.h"

#include "models/QuickSearchModel.h"
#include "platform/GlobalShortcut.h"
#include "platform/QtSystemClipboard.h"
#include "platform/X11GlobalShortcut.h"
#include "services/ClipboardService.h"
#include "services/HotKeyManager.h"
#include "ui/QuickSearchPanel.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QtTest>

#include <fstream>
#include <iterator>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// X modifier bits of Xvfb's default keyboard map.
constexpr int controlMask = 4;
constexpr int altMask = 8; // Mod1

std::string contentsOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// Global key grabs on a private Xvfb, with a second X client holding
// combinations and xdotool typing as the user would.
class X11GlobalShortcutTest : public QObject
{
    Q_OBJECT

public:
    explicit X11GlobalShortcutTest(std::filesystem::path dir)
        : m_dir(std::move(dir))
    {
    }

private:
    // Another application holding `keysym` with `modifiers`; null when the
    // X server refused it the grab.
    std::unique_ptr<ChildProcess> holdElsewhere(char keysym, int modifiers)
    {
        const auto log = m_dir / ("grabber-" + std::to_string(++m_runs) + ".log");
        auto grabber = std::make_unique<ChildProcess>(ChildProcess::Options{
            {QUILLVANE_KEY_GRABBER, QByteArray::number(int(keysym), 16).toStdString(), std::to_string(modifiers)},
            {}, {}, std::nullopt, log});
        if (!QTest::qWaitFor([&] { return contentsOf(log).find('\n') != std::string::npos; }, 10'000)) {
            return nullptr;
        }
        return contentsOf(log) == "grabbed\n" ? std::move(grabber) : nullptr;
    }

    // xdotool as the user at the keyboard; our event loop runs meanwhile.
    bool xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "xdotool");
        ChildProcess child({arguments, {}, {}, std::nullopt, m_dir / "xdotool.log"});
        return QTest::qWaitFor([&child] { return !child.isRunning(); }, 10'000) && child.wait() == 0;
    }

    std::filesystem::path m_dir;
    int m_runs = 0;

private slots:
    void onX11TheFacilityIsTheKeyGrab()
    {
        const auto shortcut = GlobalShortcut::forDesktop(QDBusConnection::sessionBus());
        QVERIFY(dynamic_cast<X11GlobalShortcut*>(shortcut.get()));
        QVERIFY(shortcut->isAvailable());
    }

    // A combination another client holds is refused; a free one is taken.
    void aCombinationHeldElsewhereIsRefused()
    {
        const auto other = holdElsewhere('s', controlMask | altMask);
        QVERIFY(other);
        HotKeyManager manager(SettingsRepository(AppDatabase::inMemory().dbQueue()),
                              X11GlobalShortcut::forApplication());
        manager.start();
        QVERIFY(manager.registrationFailed());
        QCOMPARE(manager.failureReason(), QStringLiteral("Another application already uses this shortcut."));

        manager.setHotKey(HotKey{2, HotKey::commandMask | HotKey::optionMask}); // Ctrl+Alt+D
        manager.registerHotKey();
        QVERIFY(!manager.registrationFailed());
    }

    // Presses reach onPress, also with NumLock on; a new combination
    // releases the old one, which another client can then take.
    void pressesArriveAndReRegisteringReleasesTheOldGrab()
    {
        HotKeyManager manager(SettingsRepository(AppDatabase::inMemory().dbQueue()),
                              X11GlobalShortcut::forApplication());
        int presses = 0;
        manager.onPress = [&presses] { ++presses; };
        manager.start();
        QVERIFY(!manager.registrationFailed());

        QVERIFY(xdotool({"key", "ctrl+alt+s"}));
        QTRY_COMPARE(presses, 1);
        QVERIFY(xdotool({"key", "Num_Lock"}));
        QVERIFY(xdotool({"key", "ctrl+alt+s"}));
        QVERIFY(xdotool({"key", "Num_Lock"}));
        QTRY_COMPARE(presses, 2);
        QVERIFY(xdotool({"key", "ctrl+s"}));
        QCoreApplication::processEvents();
        QCOMPARE(presses, 2);

        QVERIFY(!holdElsewhere('s', controlMask | altMask));
        manager.setHotKey(HotKey{2, HotKey::commandMask | HotKey::optionMask});
        manager.registerHotKey();
        QVERIFY(holdElsewhere('s', controlMask | altMask));
    }

    // The whole road: the hot key shows the panel, typing finds the item,
    // Return copies it, and another client pastes it.
    void hotKeyThenTypingThenReturnCopies()
    {
        AppDatabase database = AppDatabase::inMemory();
        addItem(database, "Alpha", 1);
        addItem(database, "Bravo deploy key", 2);
        QuickSearchModel model(ItemRepository(database.dbQueue()), QuickSearchModel::panelLimit,
                               [] { return quickSearchNow; });
        QuickSearchPanel panel(model);
        QtSystemClipboard system(*QGuiApplication::clipboard());
        ClipboardService clipboard(system, [] { return 45; }, [] { return std::chrono::milliseconds(0); });
        // Stands in for the item commands, which reveal the secret from the
        // vault first.
        panel.onCopy = [&clipboard](const SecretItem& item) {
            clipboard.copy(SecretBytes::fromText("secret of " + item.title));
        };
        HotKeyManager manager(SettingsRepository(database.dbQueue()), X11GlobalShortcut::forApplication());
        manager.onPress = [&panel] { panel.toggle(); };
        manager.start();

        QVERIFY(xdotool({"key", "ctrl+alt+s"}));
        QTRY_VERIFY(panel.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QVERIFY(xdotool({"type", "brav"}));
        QTRY_COMPARE(model.query(), QStringLiteral("brav"));
        QVERIFY(xdotool({"key", "Return"}));
        QTRY_VERIFY(!panel.isVisible());

        const auto log = m_dir / "xclip.log";
        ChildProcess paste({{"xclip", "-o", "-selection", "clipboard"}, {}, {}, std::nullopt, log});
        QVERIFY(QTest::qWaitFor([&paste] { return !paste.isRunning(); }, 10'000));
        QCOMPARE(contentsOf(log), std::string("secret of Bravo deploy key"));
    }
};

int main(int argc, char** argv)
{
    // A private X server, whatever display or session the test started in.
    TemporaryDirectory dir("quillvane-x11-shortcut");
    const Xvfb xvfb(dir.path());
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    X11GlobalShortcutTest test(dir.path());
    return QTest::qExec(&test, argc, argv);
}

#include "X11GlobalShortcutTest.moc"
