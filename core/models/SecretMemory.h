#pragma once

#include <cstddef>
#include <cstdint>

namespace quillvane::secret_memory {

// Where secret bytes live: the memory of SecretBytes and of the wiping
// allocator. Blocks come from page-aligned regions of their own, which are
// locked into RAM (mlock: never written to swap) and left out of core dumps
// (MADV_DONTDUMP); the process also refuses core dumps and ptrace as a
// whole, so this covers a dump made despite that and the swap file.
//
// Blocks up to maxPooledSize come from per-size free lists over regions of
// regionSize that are kept for reuse; a larger block is a region of its own,
// of which a few freed ones (up to 2 MiB) are kept for the next large
// block and the rest handed back to the system. Every block is wiped when
// it is freed. One lock guards the pool; safe from any thread.
//
// The lock limit (RLIMIT_MEMLOCK, commonly 8 MiB for a user) may be
// reached: a region that cannot be locked is used unlocked (still left out
// of dumps). Secrets keep working, nothing is printed, and stats() says how
// much went unlocked. mlock is tried again for every new region, so memory
// freed below the limit is locked again.

inline constexpr std::size_t regionSize = 64 * 1024;
inline constexpr std::size_t maxPooledSize = 4096;
inline constexpr std::size_t alignment = 16;

// Never null: throws std::bad_alloc when the system has no memory to map.
// Zero-filled and aligned to `alignment`; a size of 0 gives a unique block
// as well.
void* allocate(std::size_t size);
// Wipes the block and gives it back; `size` is the size it was allocated
// with. Null is ignored.
void deallocate(void* block, std::size_t size) noexcept;

struct Stats
{
    std::size_t lockedBytes = 0;     // mapped and locked
    std::size_t unlockedBytes = 0;   // mapped, but the lock limit refused them
    std::size_t blocksInUse = 0;     // allocated and not yet freed
    std::uint64_t bytesAllocated = 0; // every allocation's size, added up since the start
};
Stats stats();

} // namespace quillvane::secret_memory
