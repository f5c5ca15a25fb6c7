#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillvane {

// Owns plaintext secret bytes in secret memory (SecretMemory.h: locked into
// RAM, left out of core dumps), in an allocation of exactly their size. The
// bytes are wiped (OPENSSL_cleanse, which the optimiser cannot drop) before
// the memory is reused. Move-only: a copy would be a second plaintext nobody
// remembers to wipe.
class SecretBytes
{
public:
    SecretBytes() noexcept = default;
    explicit SecretBytes(std::span<const std::uint8_t> bytes);
    static SecretBytes fromText(std::string_view text);
    // A zero-filled buffer of `count` bytes, for code that decrypts into it.
    static SecretBytes zeroed(std::size_t count);

    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    ~SecretBytes();

    std::size_t count() const noexcept { return m_size; }
    bool isEmpty() const noexcept { return m_size == 0; }

    // An ordinary copy of the bytes; the copy is not wiped.
    std::vector<std::uint8_t> data() const;
    // The bytes as UTF-8 text, invalid sequences replaced by U+FFFD.
    std::string string() const;

    std::span<const std::uint8_t> view() const noexcept { return {m_bytes, m_size}; }
    std::span<std::uint8_t> mutableView() noexcept { return {m_bytes, m_size}; }

    template <typename Fn>
    decltype(auto) withUnsafeBytes(Fn&& fn) const
    {
        return std::forward<Fn>(fn)(view());
    }

    // Same length and same bytes.
    bool isEqual(const SecretBytes& other) const noexcept;

private:
    void release() noexcept;

    std::uint8_t* m_bytes = nullptr;
    std::size_t m_size = 0;
};

// Replaces every invalid UTF-8 sequence with U+FFFD (one per maximal invalid
// subpart, as the Unicode standard recommends).
std::string sanitizedUtf8(std::string_view bytes);

} // namespace quillvane
