#include "support/ChildProcess.h"
#include "support/TemporaryDirectory.h"
#include "support/Xvfb.h"

#include "platform/QtSystemClipboard.h"
#include "services/ClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

// The clipboard as another X client sees it: the test runs on its own Xvfb
// and asks xclip, while its event loop answers xclip's requests.
class X11ClipboardTest : public QObject
{
    Q_OBJECT

public:
    explicit X11ClipboardTest(std::filesystem::path dir)
        : m_dir(std::move(dir))
    {
    }

private:
    struct Run
    {
        int status = -1;
        std::string output; // stdout and stderr
    };

    // Runs xclip to its end; our event loop keeps serving the selection.
    Run xclip(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "xclip");
        const auto log = m_dir / ("xclip-" + std::to_string(++m_runs) + ".log");
        ChildProcess child({arguments, {}, {}, std::nullopt, log});
        if (!QTest::qWaitFor([&child] { return !child.isRunning(); }, 10'000)) {
            return {};
        }
        std::ifstream in(log);
        return {child.wait(), std::string(std::istreambuf_iterator<char>(in), {})};
    }

    Run pasted() { return xclip({"-o", "-selection", "clipboard"}); }

    std::filesystem::path m_dir;
    int m_runs = 0;

private slots:
    // Another client pastes our copy and sees the secret mark among the
    // offered targets; once it copies something itself, the countdown goes
    // and its content stays, also past our deadline and through a lock.
    void copyIsOfferedMarkedAndAForeignCopyIsLeftAlone()
    {
        QtSystemClipboard system(*QGuiApplication::clipboard());
        std::chrono::milliseconds now = 0ms;
        ClipboardService service(system, [] { return 45; }, [&now] { return now; });

        service.copy(SecretBytes::fromText("s3cret-x11"));
        QCOMPARE(pasted().output, std::string("s3cret-x11"));
        const Run targets = xclip({"-o", "-selection", "clipboard", "-t", "TARGETS"});
        QVERIFY2(targets.output.find("x-kde-passwordManagerHint") != std::string::npos, targets.output.c_str());
        QCOMPARE(xclip({"-o", "-selection", "clipboard", "-t", "x-kde-passwordManagerHint"}).output,
                 std::string("secret"));

        // -quiet keeps xclip in the foreground, serving its selection
        // until the test stops it.
        const auto before = system.changeCount();
        ChildProcess foreign({{"xclip", "-i", "-selection", "clipboard", "-quiet"}, {}, {}, std::string("theirs"),
                              m_dir / "xclip-in.log"});
        QTRY_VERIFY_WITH_TIMEOUT(system.changeCount() != before, 10'000);

        now += 1s;
        service.tick();
        QVERIFY(!service.isCountingDown());
        now += 60s;
        service.tick();
        service.clearIfStillOurs();
        QCOMPARE(pasted().output, std::string("theirs"));
    }

    // A lock takes our copy off the clipboard at once.
    void lockClearsOurCopy()
    {
        QtSystemClipboard system(*QGuiApplication::clipboard());
        ClipboardService service(system, [] { return 45; }, [] { return 0ms; });

        service.copy(SecretBytes::fromText("s3cret-x11"));
        QCOMPARE(pasted().output, std::string("s3cret-x11"));
        service.clearIfStillOurs();
        const Run after = pasted();
        QVERIFY2(after.status != 0, after.output.c_str()); // nothing to paste
        QVERIFY(after.output.find("s3cret") == std::string::npos);
    }
};

int main(int argc, char** argv)
{
    // A private X server, whatever display the test was started with.
    TemporaryDirectory dir("quillvane-x11-clipboard");
    const Xvfb xvfb(dir.path());
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");

    QGuiApplication app(argc, argv);
    X11ClipboardTest test(dir.path());
    return QTest::qExec(&test, argc, argv);
}

#include "X11ClipboardTest.moc"
