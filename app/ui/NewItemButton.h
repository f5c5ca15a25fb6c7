#pragma once

#include <QToolButton>

namespace quillvane {

class AppNavigationState;
class ItemActions;

// "New Item" in the detail column's toolbar: the button opens a new item of
// the kind the sidebar shows (or asks for one), its menu offers each kind
// and "New Item from Clipboard…". Not shown in the Trash.
class NewItemButton : public QToolButton
{
    Q_OBJECT

public:
    NewItemButton(ItemActions& actions, AppNavigationState& navigation, QWidget* parent = nullptr);

private:
    void buildMenu();
    void newItem();
    void showSidebarSelection();

    ItemActions& m_actions;
    AppNavigationState& m_navigation;
};

} // namespace quillvane
