#pragma once

#include <atomic>

namespace quillvane {

// Lets one thread ask a long operation running on another to stop. The
// operation polls it where stopping leaves nothing half done. Sticky: once
// set, it stays set. Thread-safe.
class CancellationFlag
{
public:
    void cancel() noexcept { m_cancelled.store(true, std::memory_order_release); }
    bool isCancelled() const noexcept { return m_cancelled.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_cancelled {false};
};

} // namespace quillvane
