/*
 * An exception for failed lookups of vault data. It is built only through two factories, which
 * pick the message from the code and carry the item id and, for a missing secret, also the field
 * and slot.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillvane {

// Failures of vault operations that concern the vault's own data. Raised by
// the vault and by the item repository.
class VaultError : public std::runtime_error
{
public:
    enum class Code { itemNotFound, secretNotFound };

    static VaultError itemNotFound(std::string itemId)
    {
        // The field is left empty and the slot 0, so field() and slot() mean something only for
        // secretNotFound.
        return VaultError(Code::itemNotFound, std::move(itemId), {}, 0);
    }
    static VaultError secretNotFound(std::string itemId, std::string field, std::int64_t slot)
    {
        return VaultError(Code::secretNotFound, std::move(itemId), std::move(field), slot);
    }

    Code code() const noexcept { return m_code; }
    const std::string& itemId() const noexcept { return m_itemId; }
    const std::string& field() const noexcept { return m_field; }
    std::int64_t slot() const noexcept { return m_slot; }

private:
    // Private, so a code always comes with its matching fields. The message depends only on the
    // code, so ids never appear in what().
    VaultError(Code code, std::string itemId, std::string field, std::int64_t slot)
        : std::runtime_error(code == Code::itemNotFound ? "The item could not be found."
                                                        : "The secret value could not be found.")
        , m_code(code)
        , m_itemId(std::move(itemId))
        , m_field(std::move(field))
        , m_slot(slot)
    {
    }

    Code m_code;
    std::string m_itemId;
    std::string m_field;
    std::int64_t m_slot;
};

} // namespace quillvane
