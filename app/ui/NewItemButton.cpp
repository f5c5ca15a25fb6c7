/*
 * A toolbar button that starts a new item. Clicking its face creates an item of the kind the
 * sidebar is filtered to, and otherwise calls newItem() with no kind. Its drop-down menu lists
 * every kind plus a clipboard entry, each forwarding to ItemActions. The button follows the
 * navigation state's sidebar selection and hides itself while the Trash is selected.
 */
#include "ui/NewItemButton.h"

#include "models/AppNavigationState.h"
#include "models/ItemActions.h"
#include "models/KindVocabulary.h"
#include "models/SymbolIcons.h"
#include "ui/Retranslation.h"

#include <QMenu>

namespace quillvane {

NewItemButton::NewItemButton(ItemActions& actions, AppNavigationState& navigation, QWidget* parent)
    : QToolButton(parent)
    , m_actions(actions)
    , m_navigation(navigation)
{
    setIcon(symbolIcon(Symbol::plus));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // MenuButtonPopup splits the button: the face emits clicked, which runs newItem(), and the
    // arrow opens the kinds menu.
    setPopupMode(QToolButton::MenuButtonPopup);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    // The toolbar keeps its height in the Trash, so the detail below it
    // does not jump.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    retranslate(this, [this] {
        setText(tr("New Item"));
        setToolTip(tr("New Item"));
        setAccessibleName(tr("New Item"));
        // The menu's titles are translated too, so it is rebuilt together with the button's texts.
        buildMenu();
    });

    connect(this, &QToolButton::clicked, this, &NewItemButton::newItem);
    connect(&m_navigation, &AppNavigationState::sidebarSelectionChanged, this, &NewItemButton::showSidebarSelection);
    // Applies the selection already current; the connection above only covers later changes.
    showSidebarSelection();
}

void NewItemButton::buildMenu()
{
    // Each rebuild replaces the previous menu; it is deleted once control returns to the event
    // loop rather than at once.
    if (QMenu* old = menu()) {
        old->deleteLater();
    }
    auto* kinds = new QMenu(this);
    for (const SecretKind kind : allSecretKinds) {
        // The lambda captures the kind by value, and `this` as context ties the action's
        // connection to the button's lifetime.
        kinds->addAction(symbolIcon(kindSymbol(kind)), kindSingularTitle(kind), this,
                         [this, kind] { m_actions.newItem(kind); });
    }
    kinds->addSeparator();
    kinds->addAction(symbolIcon(Symbol::clipboard), tr("New Item from Clipboard…"), this,
                     [this] { m_actions.newItemFromClipboard(); });
    setMenu(kinds);
}

void NewItemButton::newItem()
{
    const SidebarSelection& selection = m_navigation.sidebarSelection();
    // Only a kind selection chooses the kind; every other selection case falls through to the
    // kindless call.
    if (selection.type() == SidebarSelection::Case::kind) {
        m_actions.newItem(selection.kindValue());
    } else {
        m_actions.newItem();
    }
}

void NewItemButton::showSidebarSelection()
{
    const bool trash = m_navigation.sidebarSelection().isTrash();
    // Showing a button without a parent would open it as a window.
    if (trash || parentWidget()) {
        // Entering the Trash always hides; leaving it shows again only when the button sits in a
        // parent.
        setHidden(trash);
    }
}

} // namespace quillvane
