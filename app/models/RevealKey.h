#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace quillvane {

// One value the detail pane can reveal: a secret field ("password",
// "env.API_KEY", ...) and its slot (0 the current value, 1 and up the
// earlier ones kept by rotation).
struct RevealKey
{
    std::string field;
    std::int64_t slot = 0;

    bool operator==(const RevealKey&) const = default;
    bool operator<(const RevealKey& other) const
    {
        return std::tie(field, slot) < std::tie(other.field, other.slot);
    }
};

} // namespace quillvane
