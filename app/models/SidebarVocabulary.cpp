/*
 * Gives each fixed sidebar section its translated title and its symbol. Titles are translated in
 * the "SidebarVocabulary" context on every call, so they follow whatever translator is installed
 * at that moment.
 */
#include "models/SidebarVocabulary.h"

#include <QCoreApplication>

namespace quillvane {

QString sectionTitle(SidebarSection section)
{
    switch (section) {
    case SidebarSection::all: return QCoreApplication::translate("SidebarVocabulary", "All Items");
    case SidebarSection::favorites: return QCoreApplication::translate("SidebarVocabulary", "Favorites");
    case SidebarSection::recent: return QCoreApplication::translate("SidebarVocabulary", "Recently Used");
    case SidebarSection::expiring: return QCoreApplication::translate("SidebarVocabulary", "Expiring Soon");
    case SidebarSection::trash: return QCoreApplication::translate("SidebarVocabulary", "Trash");
    case SidebarSection::settings: return QCoreApplication::translate("SidebarVocabulary", "Settings");
    }
    // Reached only for a value outside the enum, giving an empty title.
    return {};
}

Symbol sectionSymbol(SidebarSection section)
{
    switch (section) {
    case SidebarSection::all: return Symbol::trayFull;
    case SidebarSection::favorites: return Symbol::star;
    case SidebarSection::recent: return Symbol::clock;
    // Expiring Soon gets the warning triangle. Settings shares the gear with the settings screen's
    // General section.
    case SidebarSection::expiring: return Symbol::exclamationmarkTriangle;
    case SidebarSection::trash: return Symbol::trash;
    case SidebarSection::settings: return Symbol::gearshape;
    }
    // Fallback for a value outside the enum.
    return Symbol::trayFull;
}

} // namespace quillvane
