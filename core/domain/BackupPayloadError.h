#pragma once

#include <stdexcept>
#include <string>

namespace quillvane {

// A decrypted backup whose contents do not decode. what() names the place
// (e.g. "items[3].item.kind") but never a value: values may be secrets.
class BackupPayloadError : public std::runtime_error
{
public:
    explicit BackupPayloadError(const std::string& where)
        : std::runtime_error("The backup's contents could not be read (" + where + ").")
        , m_where(where)
    {
    }

    const std::string& where() const noexcept { return m_where; }

private:
    std::string m_where;
};

} // namespace quillvane
