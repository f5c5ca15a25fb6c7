#include "WindowMeasure.h"

#include "LaunchMeasure.h"

#include "crypto/P256PrivateKey.h"
#include "crypto/SoftwareSealer.h"
#include "models/ItemListModel.h"
#include "platform/PortalColorScheme.h"
#include "shell/AppDelegate.h"
#include "shell/AppLanguage.h"
#include "shell/AppServices.h"
#include "shell/ThemePreference.h"
#include "ui/AppTheme.h"
#include "ui/AppTrayIcon.h"
#include "ui/ItemListView.h"
#include "ui/LockScreen.h"
#include "ui/MainContent.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxStartupAlertPresenter.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace quillvane::bench {

namespace {

// The time a widget's next paint (once armed) has reached the screen: the
// paint runs inside its window's repaint, which flushes before the event
// loop runs anything queued — the same moment the application's own
// first-frame probe takes.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }

    void arm()
    {
        m_armed = true;
        m_paintedAt = 0;
    }
    // Forgets a paint nobody waited for.
    void disarm()
    {
        m_armed = false;
        m_paintedAt = 0;
    }
    // Runs the event loop until the armed paint has been flushed; its
    // monotonic time in nanoseconds.
    std::int64_t wait(int timeoutMs = 10'000)
    {
        if (m_paintedAt == 0) {
            QEventLoop loop;
            m_done = [&loop] { loop.quit(); };
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
            m_done = {};
        }
        if (m_paintedAt == 0) {
            throw std::runtime_error("no repaint within the timeout");
        }
        return std::exchange(m_paintedAt, 0);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (m_armed && event->type() == QEvent::Paint) {
            m_armed = false;
            QTimer::singleShot(0, this, [this] {
                m_paintedAt = monotonicNanoseconds();
                if (m_done) {
                    m_done();
                }
            });
        }
        return false;
    }

private:
    bool m_armed = false;
    std::int64_t m_paintedAt = 0;
    std::function<void()> m_done;
};

double millisecondsBetween(std::int64_t start, std::int64_t end)
{
    return double(end - start) / 1e6;
}

} // namespace

WindowFigures measureWindow(const QString& vaultPath, int rounds)
{
    WindowFigures figures;
    const std::int64_t start = monotonicNanoseconds();

    // QuillvaneApp::run's steps, with a software sealer in place of the TPM.
    QSettings userDefaults;
    AppLanguage language(userDefaults);
    language.applyStored();
    PortalColorScheme desktopColorScheme(QDBusConnection::sessionBus());
    AppTheme theme(&desktopColorScheme);
    theme.apply(storedThemePreference(userDefaults));
    AppServices services(AppServices::Config{vaultPath, TpmDevice::fromEnvironment(), nullptr, {},
                                             std::make_shared<SoftwareSealer>(P256PrivateKey::generate())});
    MainWindow mainWindow;
    AppTrayIcon tray;
    MessageBoxStartupAlertPresenter alerts;
    AppDelegate delegate(services, alerts, mainWindow, tray, &userDefaults);
    if (delegate.didFinishLaunching()) {
        throw std::runtime_error("the vault did not open: " + services.startupFailure()->toStdString());
    }
    MainContent& content = *delegate.mainContent();

    PaintWatch lockScreen(*content.lockScreen());
    lockScreen.arm();
    figures.toLockScreenMs = millisecondsBetween(start, lockScreen.wait());
    QTest::qWait(1000);
    figures.atLockScreen = ProcessMemory::of("self");

    QListView& list = *content.itemList()->listView();
    PaintWatch viewport(*list.viewport());
    VaultSession& session = services.session();
    QObject::connect(&session, &VaultSession::stateChanged, &viewport, [&] {
        if (!session.isLocked()) {
            viewport.arm();
        }
    });
    const std::int64_t unlock = monotonicNanoseconds();
    session.unlock();
    figures.unlockToListedMs = millisecondsBetween(unlock, viewport.wait());
    figures.rows = content.listModel().rowCount();
    QTest::qWait(1000);
    figures.listed = ProcessMemory::of("self");

    // Typing a prefix, erasing it, and a broad one-letter search. Each key
    // changes the rows, so each ends in a repaint of the list.
    QLineEdit& search = *content.itemList()->searchField();
    content.focusSearch();
    QObject::connect(&content.listModel(), &ItemListModel::itemsChanged, &viewport, [&viewport] { viewport.arm(); });
    const Qt::Key keys[] = {Qt::Key_G, Qt::Key_I, Qt::Key_T, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace,
                            Qt::Key_E, Qt::Key_Backspace};
    for (int round = 0; round < rounds; ++round) {
        for (const Qt::Key key : keys) {
            viewport.disarm();
            const std::int64_t pressed = monotonicNanoseconds();
            QTest::keyClick(&search, key);
            const std::int64_t painted = viewport.wait();
            figures.keystrokes.push_back({search.text(), millisecondsBetween(pressed, painted),
                                          content.listModel().rowCount()});
            // A typist's pause: what the keystroke left for later runs here.
            QTest::qWait(150);
        }
    }
    figures.afterTyping = ProcessMemory::of("self");
    services.prepareToQuit();
    return figures;
}

} // namespace quillvane::bench
