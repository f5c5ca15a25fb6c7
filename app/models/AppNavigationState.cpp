/*
 * Holds the shared sidebar selection and item selection, writing both through assignIfChanged so
 * each signal fires only on a real change.
 */
#include "models/AppNavigationState.h"

#include "common/AssignIfChanged.h"

namespace quillvane {

AppNavigationState::AppNavigationState(QObject* parent)
    : QObject(parent)
{
}

void AppNavigationState::setSidebarSelection(const SidebarSelection& selection)
{
    assignIfChanged(m_sidebarSelection, selection, this, &AppNavigationState::sidebarSelectionChanged);
}

void AppNavigationState::setSelectedItemIds(const QSet<QString>& ids)
{
    assignIfChanged(m_selectedItemIds, ids, this, &AppNavigationState::selectedItemIdsChanged);
}

void AppNavigationState::deselectItem(const QString& id)
{
    // remove() reports whether the id was there, so deselecting an id that is not selected emits
    // nothing.
    if (m_selectedItemIds.remove(id)) {
        emit selectedItemIdsChanged();
    }
}

std::optional<QString> AppNavigationState::selectedItemId() const
{
    if (m_selectedItemIds.size() != 1) {
        return std::nullopt;
    }
    return *m_selectedItemIds.cbegin();
}

void AppNavigationState::showItem(SidebarSection section, const QString& itemId)
{
    // The section is set before the selection, so a listener to sidebarSelectionChanged still sees
    // the old selected ids.
    setSidebarSelection(SidebarSelection::section(section));
    setSelectedItemIds({itemId});
}

} // namespace quillvane
