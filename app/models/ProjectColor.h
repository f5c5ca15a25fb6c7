#pragma once

#include "models/NamedColor.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillvane {

// The colours a project can be given in the sidebar, in menu order. Stored
// in the project's `color` column as the raw value ("gray", ...).
enum class ProjectColor { gray, blue, green, orange, red, purple };

inline constexpr std::array<ProjectColor, 6> allProjectColors{ProjectColor::gray, ProjectColor::blue,
    ProjectColor::green, ProjectColor::orange, ProjectColor::red, ProjectColor::purple};

std::string_view rawValue(ProjectColor color);
// No value for a text that names no colour.
std::optional<ProjectColor> projectColorFromRaw(std::string_view raw);
QString projectColorTitle(ProjectColor color); // "Gray", translated
NamedColor namedColor(ProjectColor color);
// The colour a project's folder symbol is drawn in: its stored colour, or
// the secondary text colour when it has none or one no case names. Named,
// not resolved: the secondary colour is the palette's at drawing time.
NamedColor projectNamedColor(const std::optional<std::string>& storedColor);

} // namespace quillvane
