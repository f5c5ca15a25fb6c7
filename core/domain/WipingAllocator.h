#pragma once

#include <openssl/crypto.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillvane {

// An allocator that overwrites every block (OPENSSL_cleanse, which the
// optimiser cannot drop) before handing it back. Containers that hold
// plaintext use it, so the copies a growing string or a JSON tree leaves
// behind when it reallocates are wiped as well, not only the final buffer.
template <typename T>
struct WipingAllocator
{
    using value_type = T;

    WipingAllocator() noexcept = default;
    template <typename U>
    WipingAllocator(const WipingAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* block, std::size_t count) noexcept
    {
        OPENSSL_cleanse(block, count * sizeof(T));
        std::allocator<T>().deallocate(block, count);
    }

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
