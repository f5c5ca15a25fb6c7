#pragma once

#include "models/SecretMemory.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace quillvane {

// An allocator over secret memory (models/SecretMemory.h: locked into RAM,
// left out of core dumps), which wipes every block before reusing it.
// Containers that hold plaintext use it, so the copies a growing string or a
// JSON tree leaves behind when it reallocates are wiped as well, not only
// the final buffer.
template <typename T>
struct WipingAllocator
{
    using value_type = T;

    WipingAllocator() noexcept = default;
    template <typename U>
    WipingAllocator(const WipingAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= secret_memory::alignment);
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(secret_memory::allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { secret_memory::deallocate(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const WipingAllocator<U>&) const noexcept
    {
        return true;
    }
};

// Short strings live inside the string object itself (no allocation); where
// that object lives in wiped memory (a JSON node) they are wiped with it.
using WipingString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
using WipingBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

} // namespace quillvane
