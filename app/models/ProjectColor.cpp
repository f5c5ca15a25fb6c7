/*
 * Converts project colours between the enum, the raw text stored in a project's color column, a
 * translated title and the NamedColor they are drawn with. projectColorFromRaw inverts rawValue by
 * scanning allProjectColors. projectNamedColor chains the two, so any stored text, or none at all,
 * resolves to a colour.
 */
#include "models/ProjectColor.h"

#include <QCoreApplication>

namespace quillvane {

std::string_view rawValue(ProjectColor color)
{
    switch (color) {
    case ProjectColor::gray: return "gray";
    case ProjectColor::blue: return "blue";
    case ProjectColor::green: return "green";
    case ProjectColor::orange: return "orange";
    case ProjectColor::red: return "red";
    case ProjectColor::purple: return "purple";
    }
    // A value that no case names gets an empty raw text.
    return {};
}

std::optional<ProjectColor> projectColorFromRaw(std::string_view raw)
{
    // A linear scan over the six colours with an exact, case-sensitive match, so "Blue" names no
    // colour.
    for (const ProjectColor color : allProjectColors) {
        if (rawValue(color) == raw) {
            return color;
        }
    }
    return std::nullopt;
}

QString projectColorTitle(ProjectColor color)
{
    switch (color) {
    case ProjectColor::gray: return QCoreApplication::translate("ProjectColor", "Gray");
    case ProjectColor::blue: return QCoreApplication::translate("ProjectColor", "Blue");
    case ProjectColor::green: return QCoreApplication::translate("ProjectColor", "Green");
    case ProjectColor::orange: return QCoreApplication::translate("ProjectColor", "Orange");
    case ProjectColor::red: return QCoreApplication::translate("ProjectColor", "Red");
    case ProjectColor::purple: return QCoreApplication::translate("ProjectColor", "Purple");
    }
    return {};
}

NamedColor namedColor(ProjectColor projectColor)
{
    switch (projectColor) {
    // Gray maps to the secondary colour, which follows the theme, rather than to a fixed hue.
    case ProjectColor::gray: return NamedColor::secondary;
    case ProjectColor::blue: return NamedColor::blue;
    case ProjectColor::green: return NamedColor::green;
    case ProjectColor::orange: return NamedColor::orange;
    case ProjectColor::red: return NamedColor::red;
    case ProjectColor::purple: return NamedColor::purple;
    }
    return NamedColor::secondary;
}

NamedColor projectNamedColor(const std::optional<std::string>& storedColor)
{
    // A missing column value and an unknown text both end up as the secondary colour.
    const std::optional<ProjectColor> known = storedColor ? projectColorFromRaw(*storedColor) : std::nullopt;
    return known ? namedColor(*known) : NamedColor::secondary;
}

} // namespace quillvane
