#include "models/SecretBytes.h"

#include "models/SecretMemory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace quillvane {

SecretBytes::SecretBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    m_bytes = static_cast<std::uint8_t*>(secret_memory::allocate(bytes.size()));
    m_size = bytes.size();
    std::memcpy(m_bytes, bytes.data(), bytes.size());
}

SecretBytes SecretBytes::fromText(std::string_view text)
{
    return SecretBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

SecretBytes SecretBytes::zeroed(std::size_t count)
{
    SecretBytes result;
    if (count == 0)
        return result;
    result.m_bytes = static_cast<std::uint8_t*>(secret_memory::allocate(count));
    result.m_size = count;
    std::memset(result.m_bytes, 0, count);
    return result;
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept
{
    if (this != &other) {
        release();
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

SecretBytes::~SecretBytes()
{
    release();
}

void SecretBytes::release() noexcept
{
    secret_memory::deallocate(m_bytes, m_size); // wipes
    m_bytes = nullptr;
    m_size = 0;
}

std::vector<std::uint8_t> SecretBytes::data() const
{
    return {m_bytes, m_bytes + m_size};
}

std::string SecretBytes::string() const
{
    return sanitizedUtf8(std::string_view(reinterpret_cast<const char*>(m_bytes), m_size));
}

bool SecretBytes::isEqual(const SecretBytes& other) const noexcept
{
    if (m_size != other.m_size)
        return false;
    return std::equal(m_bytes, m_bytes + m_size, other.m_bytes);
}

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or 0 with
// `invalidLength` set to the maximal invalid subpart to replace.
std::size_t validSequenceLength(std::string_view s, std::size_t& invalidLength)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    invalidLength = 1;
    if (lead < 0x80)
        return 1;
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0)
            lo = 0xA0;
        else if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0)
            lo = 0x90;
        else if (lead == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= s.size())
            return 0;
        const unsigned char c = b(i);
        const unsigned char min = i == 1 ? lo : 0x80;
        const unsigned char max = i == 1 ? hi : 0xBF;
        if (c < min || c > max)
            return 0;
        invalidLength = i + 1;
    }
    return need + 1;
}

} // namespace

std::string sanitizedUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t invalid = 1;
        const std::size_t n = validSequenceLength(bytes.substr(i), invalid);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            i += invalid;
        }
    }
    return out;
}

} // namespace quillvane
