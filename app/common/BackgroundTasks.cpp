#include "common/BackgroundTasks.h"

#include <QCoreApplication>

namespace quillvane {

BackgroundTasks::BackgroundTasks(int maxThreads, QObject* parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(maxThreads);
    // Idle threads go away, so a quiet application holds none.
    m_pool.setExpiryTimeout(30'000);
}

BackgroundTasks::~BackgroundTasks()
{
    m_pool.waitForDone();
}

void BackgroundTasks::start(std::function<void()> task)
{
    m_pool.start(std::move(task));
}

void BackgroundTasks::waitForDone()
{
    m_pool.waitForDone();
    // The outcomes were posted to this object; deliver them now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

} // namespace quillvane
