#pragma once

#include "data/ItemQuery.h"
#include "models/SecretKind.h"

#include <QMetaType>

#include <optional>
#include <string>
#include <string_view>

namespace quillvane {

// The fixed entries at the top of the sidebar, in display order.
enum class SidebarSection { all, favorites, recent, expiring, trash, settings };

std::string_view rawValue(SidebarSection section);
std::optional<SidebarSection> sidebarSectionFromRaw(std::string_view raw);

// What the sidebar has selected: a section, a kind, a project or a tag.
class SidebarSelection
{
public:
    enum class Case { section, kind, project, tag };

    // Items within this many days of expiring (or past it) are "expiring".
    static constexpr std::int64_t expiringWithinDays = 14;

    SidebarSelection()
        : SidebarSelection(SidebarSection::all)
    {
    }
    static SidebarSelection section(SidebarSection section) { return SidebarSelection(section); }
    static SidebarSelection kind(SecretKind kind);
    static SidebarSelection project(std::string projectId);
    static SidebarSelection tag(std::string tagId);

    Case type() const noexcept { return m_case; }
    SidebarSection sectionValue() const noexcept { return m_section; } // section
    SecretKind kindValue() const noexcept { return m_kind; }           // kind
    const std::string& identifier() const noexcept { return m_identifier; } // project or tag id

    bool isSettings() const noexcept { return m_case == Case::section && m_section == SidebarSection::settings; }
    bool isTrash() const noexcept { return m_case == Case::section && m_section == SidebarSection::trash; }
    // The item list's scope; Settings shows no list and maps to all items.
    ItemQuery::Scope scope() const;

    bool operator==(const SidebarSelection& other) const
    {
        return m_case == other.m_case && m_section == other.m_section && m_kind == other.m_kind
            && m_identifier == other.m_identifier;
    }

private:
    explicit SidebarSelection(SidebarSection section)
        : m_case(Case::section)
        , m_section(section)
    {
    }

    Case m_case;
    SidebarSection m_section = SidebarSection::all;
    SecretKind m_kind = SecretKind::apiKey;
    std::string m_identifier;
};

} // namespace quillvane

Q_DECLARE_METATYPE(quillvane::SidebarSelection)
