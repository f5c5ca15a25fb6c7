#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillvane {

struct Project
{
    std::string id;
    std::string name; // unique
    std::int64_t sortOrder = 0;
    std::optional<std::string> color; // one of projectColorNames

    bool operator==(const Project&) const = default;
};

inline constexpr std::array<std::string_view, 6> projectColorNames{
    "gray", "blue", "green", "orange", "red", "purple"};

} // namespace quillvane
