#pragma once

#include "models/SidebarSelection.h"
#include "models/SymbolIcons.h"

#include <QString>

#include <array>

namespace quillvane {

// The fixed sidebar sections, in display order.
inline constexpr std::array<SidebarSection, 6> allSidebarSections{SidebarSection::all, SidebarSection::favorites,
    SidebarSection::recent, SidebarSection::expiring, SidebarSection::trash, SidebarSection::settings};

// How the fixed sidebar sections are named ("All Items", translated) and
// pictured.
QString sectionTitle(SidebarSection section);
Symbol sectionSymbol(SidebarSection section);

} // namespace quillvane
