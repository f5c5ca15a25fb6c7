#include "models/SecretMemory.h"

#include <openssl/crypto.h>

#include <array>
#include <bit>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

// Under AddressSanitizer a free pooled block, and the slack after a block's
// requested size, are poisoned, so a use after free or an overrun is still
// caught; the regions are registered as roots, so what they point to is not
// reported as a leak.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLVANE_ASAN 1
#endif
#endif
#ifdef QUILLVANE_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define QUILLVANE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QUILLVANE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define QUILLVANE_POISON(address, size) ((void)(address), (void)(size))
#define QUILLVANE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace quillvane::secret_memory {

namespace {

constexpr std::size_t smallestPooledSize = alignment;
// 16, 32, ... maxPooledSize
constexpr std::size_t classCount = std::countr_zero(maxPooledSize) - std::countr_zero(smallestPooledSize) + 1;
static_assert(regionSize % maxPooledSize == 0);

std::size_t classOf(std::size_t size)
{
    const std::size_t rounded = std::bit_ceil(size < smallestPooledSize ? smallestPooledSize : size);
    return std::size_t(std::countr_zero(rounded) - std::countr_zero(smallestPooledSize));
}

std::size_t classSize(std::size_t sizeClass)
{
    return smallestPooledSize << sizeClass;
}

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t mappedSize(std::size_t size)
{
    return (size + pageSize() - 1) / pageSize() * pageSize();
}

struct FreeBlock
{
    FreeBlock* next;
};

// In front of a block that has a region of its own: the region's length
// and whether it is locked, kept for the statistics.
struct alignas(alignment) RegionHeader
{
    std::size_t length;
    bool locked;
};

class Pool
{
public:
    void* allocate(std::size_t size)
    {
        if (size > maxPooledSize)
            return allocateRegion(size);
        const std::size_t sizeClass = classOf(size);
        std::unique_lock lock(m_mutex);
        count(size);
        if (!m_free[sizeClass]) {
            lock.unlock();
            auto* region = static_cast<std::byte*>(map(regionSize).address);
            lock.lock();
            // Blocks are handed out from the start of the region.
            const std::size_t blockSize = classSize(sizeClass);
            for (std::size_t offset = regionSize; offset > 0; offset -= blockSize) {
                auto* block = reinterpret_cast<FreeBlock*>(region + offset - blockSize);
                block->next = m_free[sizeClass];
                m_free[sizeClass] = block;
                QUILLVANE_POISON(block, blockSize);
            }
        }
        FreeBlock* block = m_free[sizeClass];
        QUILLVANE_UNPOISON(block, sizeof(FreeBlock));
        m_free[sizeClass] = block->next;
        block->next = nullptr; // every block is handed out zero-filled
        QUILLVANE_POISON(block, classSize(sizeClass));
        QUILLVANE_UNPOISON(block, size);
        return block;
    }

    void deallocate(void* block, std::size_t size) noexcept
    {
        if (size > maxPooledSize) {
            deallocateRegion(block, size);
            return;
        }
        const std::size_t blockSize = classSize(classOf(size));
        QUILLVANE_UNPOISON(block, blockSize);
        OPENSSL_cleanse(block, blockSize);
        std::lock_guard lock(m_mutex);
        --m_stats.blocksInUse;
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = m_free[classOf(size)];
        m_free[classOf(size)] = freed;
        QUILLVANE_POISON(block, blockSize);
    }

    Stats stats()
    {
        std::lock_guard lock(m_mutex);
        return m_stats;
    }

private:
    struct Mapping
    {
        void* address;
        bool locked;
    };

    void* allocateRegion(std::size_t size)
    {
        if (size > std::size_t(PTRDIFF_MAX) / 2)
            throw std::bad_alloc();
        const std::size_t length = mappedSize(sizeof(RegionHeader) + size);
        RegionHeader* header = takeCachedRegion(length);
        if (!header) {
            const Mapping mapping = map(length);
            header = static_cast<RegionHeader*>(mapping.address);
            *header = {length, mapping.locked};
        }
        {
            std::lock_guard lock(m_mutex);
            count(size);
        }
        QUILLVANE_POISON(header, header->length);
        void* block = header + 1;
        QUILLVANE_UNPOISON(block, size);
        return block;
    }

    void deallocateRegion(void* block, std::size_t size) noexcept
    {
        auto* header = static_cast<RegionHeader*>(block) - 1;
        QUILLVANE_UNPOISON(header, sizeof(RegionHeader) + size);
        OPENSSL_cleanse(block, size);
        const RegionHeader region = *header;
        {
            std::lock_guard lock(m_mutex);
            --m_stats.blocksInUse;
            // Kept for the next large block: mapping and locking a region
            // costs more than the copy it will hold.
            if (m_cached.size() < maxCachedRegions && m_cachedBytes + region.length <= maxCachedBytes) {
                m_cached.push_back(header);
                m_cachedBytes += region.length;
                QUILLVANE_POISON(header, region.length);
                return;
            }
            (region.locked ? m_stats.lockedBytes : m_stats.unlockedBytes) -= region.length;
        }
        QUILLVANE_UNPOISON(header, region.length);
#ifdef QUILLVANE_ASAN
        __lsan_unregister_root_region(header, region.length);
#endif
        ::munmap(header, region.length); // also unlocks
    }

    // The smallest cached region of at least `length` bytes, but not more
    // than twice that; null when none fits.
    RegionHeader* takeCachedRegion(std::size_t length)
    {
        std::lock_guard lock(m_mutex);
        std::size_t best = m_cached.size();
        for (std::size_t i = 0; i < m_cached.size(); ++i) {
            QUILLVANE_UNPOISON(m_cached[i], sizeof(RegionHeader));
            const std::size_t cachedLength = m_cached[i]->length;
            QUILLVANE_POISON(m_cached[i], sizeof(RegionHeader));
            if (cachedLength >= length && cachedLength <= 2 * length
                && (best == m_cached.size() || cachedLength < lengthOf(m_cached[best])))
                best = i;
        }
        if (best == m_cached.size())
            return nullptr;
        RegionHeader* header = m_cached[best];
        m_cached.erase(m_cached.begin() + std::ptrdiff_t(best));
        QUILLVANE_UNPOISON(header, sizeof(RegionHeader));
        m_cachedBytes -= header->length;
        return header;
    }

    static std::size_t lengthOf(RegionHeader* header)
    {
        QUILLVANE_UNPOISON(header, sizeof(RegionHeader));
        const std::size_t length = header->length;
        QUILLVANE_POISON(header, sizeof(RegionHeader));
        return length;
    }

    // Under m_mutex.
    void count(std::size_t size)
    {
        ++m_stats.blocksInUse;
        m_stats.bytesAllocated += size;
    }

    // Called without m_mutex held.
    Mapping map(std::size_t length)
    {
        void* address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (address == MAP_FAILED)
            throw std::bad_alloc();
        // Either may be refused (an old kernel, the lock limit); the memory
        // serves all the same.
        (void)::madvise(address, length, MADV_DONTDUMP);
        const bool locked = ::mlock(address, length) == 0;
#ifdef QUILLVANE_ASAN
        __lsan_register_root_region(address, length);
#endif
        std::lock_guard lock(m_mutex);
        (locked ? m_stats.lockedBytes : m_stats.unlockedBytes) += length;
        return {address, locked};
    }

    static constexpr std::size_t maxCachedRegions = 8;
    static constexpr std::size_t maxCachedBytes = 2 * 1024 * 1024;

    std::mutex m_mutex;
    std::array<FreeBlock*, classCount> m_free{};
    std::vector<RegionHeader*> m_cached; // freed large regions, wiped
    std::size_t m_cachedBytes = 0;
    Stats m_stats;
};

// Never destroyed: secrets held by static objects may be freed after
// every destructor of this file has run.
Pool& pool()
{
    static Pool* const instance = new Pool;
    return *instance;
}

} // namespace

void* allocate(std::size_t size)
{
    return pool().allocate(size);
}

void deallocate(void* block, std::size_t size) noexcept
{
    if (block)
        pool().deallocate(block, size);
}

Stats stats()
{
    return pool().stats();
}

} // namespace quillvane::secret_memory
