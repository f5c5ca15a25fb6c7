/*
 * Turns termination signals into an event-loop exit through a self-pipe: the constructor opens the
 * pipe, watches its read end with a socket notifier, then installs the handler, which only writes
 * one byte. The notifier's slot drains the pipe and exits, and the destructor undoes the setup in
 * reverse order.
 */
#include "shell/TerminationSignalWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quillvane {

namespace {

constexpr std::array watchedSignals{SIGTERM, SIGINT, SIGHUP};

// Read end, write end. Process-wide because the handler can reach nothing else.
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    // Restoring errno keeps the interrupted code from seeing the value write() left behind.
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: if the pipe is full an exit is already pending.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void setHandler(int signal, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(signal, &action, nullptr) != 0) {
        throw std::system_error(errno, std::generic_category(), "sigaction");
    }
}

} // namespace

TerminationSignalWatcher::TerminationSignalWatcher(QObject* parent)
    : QObject(parent)
{
    // The pipe is open before any handler is set, so the handler never writes to descriptor -1.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalWatcher::drainAndExit);
    for (const int signal : watchedSignals) {
        setHandler(signal, onTerminationSignal);
    }
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    // The handlers return to their defaults before the pipe closes, so a late signal cannot write
    // into a closed or reused descriptor.
    for (const int signal : watchedSignals) {
        try {
            setHandler(signal, SIG_DFL);
        } catch (const std::system_error&) {
            // Cannot fail for these signals; nothing to do if it did.
        }
    }
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignalWatcher::drainAndExit()
{
    char buffer[16];
    // Reads until the empty non-blocking pipe fails, so several queued signals lead to a single
    // exit.
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    QCoreApplication::exit(0);
}

} // namespace quillvane
