#pragma once

#include "common/Outcome.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace quillvane {

// Where slow work runs: vault operations (which may wait on a presence
// prompt or the TPM), key derivations, whole-vault backups, file writes.
// The main thread hands work over and gets the outcome back as an event, so
// it never waits on any of it.
//
//   tasks.run(this, [vault] { return vault->reveal(id, field, 0); },
//             [this](Outcome<SecretBytes> revealed) { ... });
//
// `done` runs on the main thread only while `context` still exists: a model
// or screen that went away is never called back. Work that was superseded is
// for the caller to recognise (a generation counter); nothing here cancels
// running work.
//
// One object, owned by the composition root and handed to whoever needs it.
// Its destructor waits for the work still running, so declare it after the
// objects that work touches (it is then destroyed before them). Work and
// `done` may hold move-only values (a SecretBytes to seal).
class BackgroundTasks : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundTasks(int maxThreads = 4, QObject* parent = nullptr);
    ~BackgroundTasks() override;

    template <typename Work, typename Done>
    void run(QObject* context, Work work, Done done)
    {
        using Result = std::invoke_result_t<Work&>;
        QPointer<QObject> guard(context);
        auto job = std::make_shared<Job<Result, Work, Done>>(std::move(work), std::move(done));
        start([this, guard, job] {
            job->outcome.emplace(Outcome<Result>::of(job->work));
            // Posted to this object, which lives on the main thread for the
            // whole run; the guard is checked there, where `context` is also
            // deleted, so the check cannot race with the deletion.
            QMetaObject::invokeMethod(
                this,
                [guard, job] {
                    if (guard) {
                        job->done(std::move(*job->outcome));
                    }
                },
                Qt::QueuedConnection);
        });
    }

    // Work whose outcome nobody waits for (errors are dropped).
    template <typename Work>
    void runDetached(Work work)
    {
        auto shared = std::make_shared<Work>(std::move(work));
        start([shared] {
            try {
                (*shared)();
            } catch (...) {
            }
        });
    }

    // Blocks until every started task has finished and its outcome has been
    // delivered (tests, and the end of the process).
    void waitForDone();

private:
    // Shared between the pool's copyable task and the delivery, so the
    // work and `done` themselves need not be copyable.
    template <typename Result, typename Work, typename Done>
    struct Job
    {
        Job(Work&& w, Done&& d)
            : work(std::move(w))
            , done(std::move(d))
        {
        }
        Work work;
        Done done;
        std::optional<Outcome<Result>> outcome;
    };

    void start(std::function<void()> task);

    QThreadPool m_pool;
};

} // namespace quillvane
