#include "services/MainThreadScheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace quillvane {

ObservationScheduler mainThreadScheduler(QObject* context)
{
    QPointer<QObject> guard(context);
    return [guard](std::function<void()> task) {
        // Posted to the application object, not to `context`: a worker
        // thread cannot know whether `context` is being deleted right now.
        // The guard is checked on the main thread, where the deletion also
        // happens, so the check cannot race with it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, task = std::move(task)] {
                if (guard) {
                    task();
                }
            },
            Qt::QueuedConnection);
    };
}

} // namespace quillvane
