#pragma once

#include <functional>
#include <mutex>

namespace quillvane {

// Lets one thread cancel a presence prompt that another thread is waiting
// on. Cancelling is sticky: a prompt started after cancel() ends at once.
class PresenceCancellation
{
public:
    // Idempotent and thread-safe; runs the installed handler, if any.
    void cancel();
    bool isCancelled() const;

    // The prompt's way to hear of cancel(): `handler` runs (under this
    // object's lock, so it must be quick and must not call back) when
    // cancel() is called, or at once if it already was. After
    // clearHandler() returns, the handler is not running and never will.
    void setHandler(std::function<void()> handler);
    void clearHandler();

private:
    mutable std::mutex m_mutex;
    bool m_cancelled = false;
    std::function<void()> m_handler;
};

} // namespace quillvane
