#pragma once

#include "models/SidebarSelection.h"

#include <QListView>
#include <QPointer>

#include <memory>

class QMenu;
class QMessageBox;

namespace quillvane {

class AppNavigationState;
class SidebarListModel;
class SidebarViewModel;

// The left column: sections, kinds, projects and tags, with their counts.
// Its one selection is the navigation's sidebar selection, both ways:
// choosing a row selects it and clears the selected items, and a selection
// made elsewhere shows here. There is always a row selected. Item rows
// dragged from the list onto a project move those items there. Projects
// and tags have context menus (rename, colour, delete); renaming asks in a
// small sheet, and a name already in use is told in an alert.
class SidebarView : public QListView
{
    Q_OBJECT

public:
    SidebarView(SidebarViewModel& sidebar, AppNavigationState& navigation, QWidget* parent = nullptr);
    ~SidebarView() override;

    SidebarListModel* listModel() const { return m_model; }

    // The context menu of a row; null for rows that have none. The caller
    // owns it.
    std::unique_ptr<QMenu> contextMenuFor(const QModelIndex& index);

    // Opens the rename sheet for a project or a tag row.
    void rename(const SidebarSelection& selection);

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void showNavigation();
    void rowsRebuilt();
    void showError();
    QString nameOf(const SidebarSelection& selection) const;

    SidebarViewModel& m_sidebar;
    AppNavigationState& m_navigation;
    SidebarListModel* m_model = nullptr;
    QPointer<QMessageBox> m_errorAlert;
    bool m_showingNavigation = false;
    bool m_appeared = false;
};

} // namespace quillvane
