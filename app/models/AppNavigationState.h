#pragma once

#include "models/SidebarSelection.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace quillvane {

// What the main window shows and what is selected in it, shared by every
// screen and command: the sidebar selection and the selected item ids. One
// instance, owned by the composition root and handed to whoever needs it.
// Signals fire only when a value really changes.
class AppNavigationState : public QObject
{
    Q_OBJECT

public:
    explicit AppNavigationState(QObject* parent = nullptr);

    const SidebarSelection& sidebarSelection() const { return m_sidebarSelection; }
    void setSidebarSelection(const SidebarSelection& selection);

    const QSet<QString>& selectedItemIds() const { return m_selectedItemIds; }
    void setSelectedItemIds(const QSet<QString>& ids);
    void deselectItem(const QString& id);
    // The one selected id when exactly one item is selected.
    std::optional<QString> selectedItemId() const;

    // Shows one item: the given section (All for the quick search, Expiring
    // for a notification) with exactly that item selected.
    void showItem(SidebarSection section, const QString& itemId);

signals:
    void sidebarSelectionChanged();
    void selectedItemIdsChanged();

private:
    SidebarSelection m_sidebarSelection;
    QSet<QString> m_selectedItemIds;
};

} // namespace quillvane
