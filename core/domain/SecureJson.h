#pragma once

#include "domain/WipingAllocator.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quillvane {

// One byte of JSON text that may carry secrets, as the parser reads it.
//
// nlohmann's lexer keeps two buffers per token: the decoded text, in the
// document's string type (WipingString below, so secret memory), and the
// raw bytes read for it, for its error messages, in a std::vector of the
// input's character type, which would be ordinary heap memory left unwiped
// on every reallocation and at the end. Reading the text as JsonByte makes
// that vector a std::vector<JsonByte>, and std::allocator<JsonByte> (below)
// allocates from secret memory and wipes. parseSecureJson is that path.
enum class JsonByte : unsigned char {};

} // namespace quillvane

// The lexer's raw token buffer in secret memory (see JsonByte). A
// specialisation for a type of ours, as the standard allows; it has every
// member std::allocator has, over WipingAllocator.
template <>
struct std::allocator<quillvane::JsonByte> : quillvane::WipingAllocator<quillvane::JsonByte>
{
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;

    constexpr allocator() noexcept = default;
    constexpr allocator(const allocator&) noexcept = default;
    template <typename U>
    constexpr allocator(const std::allocator<U>&) noexcept
    {
    }
};

#include <nlohmann/json.hpp>

namespace quillvane {

// A JSON value whose strings, keys and nodes all live in wiping memory, for
// documents that carry plaintext (the backup payload). Objects are std::map
// backed, so dump() writes keys sorted at every level; dump() without an
// indent is compact and returns a WipingString.
using SecureJson = nlohmann::basic_json<std::map, std::vector, WipingString, bool, std::int64_t, std::uint64_t,
                                        double, WipingAllocator>;

// Walks bytes as JsonByte for the parser.
class JsonByteIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonByte;
    using difference_type = std::ptrdiff_t;
    using pointer = const JsonByte*;
    using reference = JsonByte;

    JsonByteIterator() = default;
    explicit JsonByteIterator(const std::uint8_t* at)
        : m_at(at)
    {
    }

    JsonByte operator*() const { return JsonByte(*m_at); }
    JsonByteIterator& operator++()
    {
        ++m_at;
        return *this;
    }
    JsonByteIterator operator++(int)
    {
        JsonByteIterator before = *this;
        ++m_at;
        return before;
    }
    bool operator==(const JsonByteIterator&) const = default;

private:
    const std::uint8_t* m_at = nullptr;
};

// Parses plaintext JSON with the parser's buffers in secret memory, and
// without exceptions: an invalid text gives a discarded value and no message
// reaches a caller. On that error path alone nlohmann still builds its
// message (the failing token quoted in a plain std::string) before dropping
// it, unwiped: acceptable because the text has passed AES-GCM, so only the
// passphrase's holder can make it invalid.
inline SecureJson parseSecureJson(std::span<const std::uint8_t> text)
{
    return SecureJson::parse(JsonByteIterator(text.data()), JsonByteIterator(text.data() + text.size()), nullptr,
                             /*allow_exceptions=*/false);
}

} // namespace quillvane
