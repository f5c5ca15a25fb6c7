#pragma once

#include <QWidget>

#include <memory>

class QActionGroup;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QStackedWidget;
class QToolButton;

namespace quillvane {

class AppNavigationState;
class EmptyStateView;
class ItemActions;
class ItemListModel;

// The middle column: a search field and the sort and environment filter
// menu above the items of the sidebar's selection, or a word on why there
// are none. The rows' selection is the navigation's selected items, both
// ways, and it survives the list's updates. Rows are dragged (onto a
// project) as their ids. Delete trashes the selection (in the Trash: asks
// to delete it for good), Ctrl+C copies the one selected item's main
// secret, and each row has a context menu of item commands.
class ItemListView : public QWidget
{
    Q_OBJECT

public:
    ItemListView(ItemListModel& list, AppNavigationState& navigation, ItemActions& actions,
                 QWidget* parent = nullptr);
    ~ItemListView() override;

    // The Find command.
    void focusSearch();

    QLineEdit* searchField() const { return m_search; }
    QToolButton* filterButton() const { return m_filter; }
    QListView* listView() const { return m_view; }
    EmptyStateView* emptyState() const { return m_empty; }
    bool showsEmptyState() const;

    // A row's context menu; null outside the rows. The caller owns it.
    std::unique_ptr<QMenu> contextMenuFor(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilterMenu();
    void refreshFilter();
    void refreshEmptyState();
    void showSidebarSelection();
    void showNavigationSelection();
    void viewSelectionChanged();

    ItemListModel& m_list;
    AppNavigationState& m_navigation;
    ItemActions& m_actions;
    QLineEdit* m_search = nullptr;
    QToolButton* m_filter = nullptr;
    QActionGroup* m_sorts = nullptr;
    QActionGroup* m_environments = nullptr;
    QStackedWidget* m_stack = nullptr;
    QListView* m_view = nullptr;
    EmptyStateView* m_empty = nullptr;
    // The view's selection is being set from the navigation, or is moving
    // with the model's rows: neither is the user's choice.
    bool m_applyingNavigation = false;
    bool m_modelChanging = false;
};

} // namespace quillvane
