#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillvane {

// Turns SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C, kill) into an orderly
// QCoreApplication::exit(0) from the event loop, so the application ends
// through its normal path: destructors run and wipe what they hold. Every
// running event loop returns, including a modal dialog's; a launch that is
// showing the startup alert then ends with its own failure status.
//
// A signal handler may only do async-signal-safe work, so it writes one
// byte to a pipe that a socket notifier watches. At most one watcher may
// exist at a time (the handler's pipe is process-wide).
class TerminationSignalWatcher : public QObject
{
    Q_OBJECT

public:
    // Throws std::system_error when the pipe or a handler cannot be set up.
    explicit TerminationSignalWatcher(QObject* parent = nullptr);
    ~TerminationSignalWatcher() override;

private:
    void drainAndExit();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quillvane
