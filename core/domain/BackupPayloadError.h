#pragma once

#include <stdexcept>
#include <string>

namespace quillvane {

// A decrypted backup whose contents do not decode, or that no vault could
// hold. what() names the place (e.g. "items[3].item.kind") but never a
// value: values may be secrets.
class BackupPayloadError : public std::runtime_error
{
public:
    enum class Problem {
        unreadable,     // not JSON, a key missing, a value of the wrong form
        repeatedItem,   // an item with the id of an earlier one
        slotOutOfRange, // a value outside the current slot and the history
        repeatedSlot,   // a second value for one field and slot of an item
    };

    // `earlier`: for the repeats, the place of the first of the two.
    explicit BackupPayloadError(const std::string& where, Problem problem = Problem::unreadable,
                                const std::string& earlier = {});

    const std::string& where() const noexcept { return m_where; }
    Problem problem() const noexcept { return m_problem; }
    const std::string& earlier() const noexcept { return m_earlier; }

private:
    std::string m_where;
    Problem m_problem;
    std::string m_earlier;
};

} // namespace quillvane
