#pragma once

#include <string>
#include <string_view>

namespace quillvane {

// Arbitrary bytes as valid UTF-8: the bytes themselves when they are valid,
// otherwise a copy with every invalid sequence replaced by U+FFFD. The copy
// may hold secrets (pasted .env files, recovery codes), so it is wiped when
// released.
class ValidUtf8
{
public:
    explicit ValidUtf8(std::string_view bytes);
    ~ValidUtf8();
    ValidUtf8(const ValidUtf8&) = delete;
    ValidUtf8& operator=(const ValidUtf8&) = delete;

    std::string_view view() const noexcept { return m_view; }

private:
    std::string m_copy;
    std::string_view m_view;
};

// Overwrites a scratch string's whole buffer (not only its size) and empties
// it. Used on temporaries that held secret text.
void wipe(std::string& scratch) noexcept;

} // namespace quillvane
