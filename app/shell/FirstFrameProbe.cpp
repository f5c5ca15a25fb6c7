/*
 * Stamps the moment a widget's first frame reaches the screen: a probe is installed only when the
 * environment names a file, waits for the first paint, drops its filter, and on the next
 * event-loop turn writes the monotonic time and deletes itself.
 */
#include "shell/FirstFrameProbe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace quillvane {

void FirstFrameProbe::installFromEnvironment(QWidget& widget)
{
    QByteArray path = qgetenv(environmentVariable);
    if (!path.isEmpty()) {
        // Owned by the widget as its parent, so it goes with the widget if no paint ever comes.
        new FirstFrameProbe(widget, std::move(path));
    }
}

FirstFrameProbe::FirstFrameProbe(QWidget& widget, QByteArray path)
    : QObject(&widget)
    , m_path(std::move(path))
{
    widget.installEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        watched->removeEventFilter(this);
        // The paint event is delivered inside the window's repaint, which
        // flushes to the screen before the event loop runs anything queued.
        QTimer::singleShot(0, this, [this] { write(); });
    }
    // Never swallows the event, so the widget still paints.
    return false;
}

void FirstFrameProbe::write()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    // Seconds times a billion plus nanoseconds: 12 s and 5 ns give 12000000005.
    const int length = std::snprintf(line, sizeof line, "%lld\n",
                                     static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
    const int fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        (void)!::write(fd, line, std::size_t(length));
        ::close(fd);
    }
    deleteLater();
}

} // namespace quillvane
