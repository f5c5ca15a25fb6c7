/*
 * Converts sidebar sections to and from stable raw strings and turns any sidebar selection into
 * the item list's query scope. Each factory sets the case tag and the one payload field that case
 * uses, leaving the others at their defaults. This matters because operator== compares every
 * field.
 */
#include "models/SidebarSelection.h"

#include <array>
#include <utility>

namespace quillvane {

namespace {

// Both lookups scan this table linearly, so a section left out here would have an empty raw value
// and no string would parse to it.
constexpr std::array<std::pair<SidebarSection, std::string_view>, 6> sectionRawValues{{
    {SidebarSection::all, "all"},
    {SidebarSection::favorites, "favorites"},
    {SidebarSection::recent, "recent"},
    {SidebarSection::expiring, "expiring"},
    {SidebarSection::trash, "trash"},
    {SidebarSection::settings, "settings"},
}};

} // namespace

std::string_view rawValue(SidebarSection section)
{
    for (const auto& [value, raw] : sectionRawValues) {
        if (value == section) {
            return raw;
        }
    }
    // Reached only for a section missing from the table; callers then get an empty view.
    return {};
}

std::optional<SidebarSection> sidebarSectionFromRaw(std::string_view raw)
{
    for (const auto& [value, text] : sectionRawValues) {
        if (text == raw) {
            return value;
        }
    }
    // Unknown strings, the empty string and any difference in case all give nullopt.
    return std::nullopt;
}

SidebarSelection SidebarSelection::kind(SecretKind kind)
{
    // Starts from the default state, so the unused section and identifier fields keep their
    // defaults and two kind selections compare equal exactly when their kinds match.
    SidebarSelection selection;
    selection.m_case = Case::kind;
    selection.m_kind = kind;
    return selection;
}

SidebarSelection SidebarSelection::project(std::string projectId)
{
    SidebarSelection selection;
    selection.m_case = Case::project;
    // Projects and tags share m_identifier; only the case tag tells them apart.
    selection.m_identifier = std::move(projectId);
    return selection;
}

SidebarSelection SidebarSelection::tag(std::string tagId)
{
    SidebarSelection selection;
    selection.m_case = Case::tag;
    selection.m_identifier = std::move(tagId);
    return selection;
}

ItemQuery::Scope SidebarSelection::scope() const
{
    switch (m_case) {
    case Case::section:
        switch (m_section) {
        case SidebarSection::all: return ItemQuery::Scope::all();
        case SidebarSection::favorites: return ItemQuery::Scope::favorites();
        case SidebarSection::recent: return ItemQuery::Scope::recent();
        // Passes 14 days, the same span as SidebarCounts::expiringHorizon's 14 × 86,400 seconds.
        case SidebarSection::expiring: return ItemQuery::Scope::expiring(expiringWithinDays);
        case SidebarSection::trash: return ItemQuery::Scope::trash();
        // Settings shows no list but still yields a usable scope: all items.
        case SidebarSection::settings: return ItemQuery::Scope::all();
        }
        break;
    case Case::kind: return ItemQuery::Scope::kind(m_kind);
    case Case::project: return ItemQuery::Scope::project(m_identifier);
    case Case::tag: return ItemQuery::Scope::tag(m_identifier);
    }
    // Reached only when a switch meets a value outside its enum.
    return ItemQuery::Scope::all();
}

} // namespace quillvane
