/*
 * Builds the item list column and keeps three pairs in step: the search field with the model's
 * search text, the sort and environment menu with the model's sort and filter, and the view's row
 * selection with the navigation's selected ids. The constructor wires the model's pre-change
 * signals to raise m_modelChanging, and its post-change signals to lower it and reapply the
 * navigation's selection. Selection changes made by the user flow back to the navigation unless
 * one of the two guard flags is up. The stack shows the list or an empty-state page, chosen again
 * after each change. An event filter on the view and its viewport turns Delete, Copy and
 * context-menu requests into ItemActions calls.
 */
#include "ui/ItemListView.h"

#include "models/AppNavigationState.h"
#include "models/EnvironmentVocabulary.h"
#include "models/FieldLabels.h"
#include "models/ItemActions.h"
#include "models/ItemListModel.h"
#include "models/KindTemplate.h"
#include "models/SymbolIcons.h"
#include "ui/EmptyStateView.h"
#include "ui/ItemRowDelegate.h"
#include "ui/Retranslation.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillvane {

namespace {

// Pairs a sort with its untranslated title; QT_TRANSLATE_NOOP marks the title under the
// "ItemListView" context so that tr(choice.title) in buildFilterMenu finds the translation.
struct SortChoice
{
    ItemQuery::Sort sort;
    const char* title;
};

// The menu lists the sorts in this order, and each action's data is int(sort), which refreshFilter
// compares with the model's current sort.
constexpr std::array<SortChoice, 4> sortChoices{{
    {ItemQuery::Sort::title, QT_TRANSLATE_NOOP("ItemListView", "Title")},
    {ItemQuery::Sort::lastUsed, QT_TRANSLATE_NOOP("ItemListView", "Last Used")},
    {ItemQuery::Sort::created, QT_TRANSLATE_NOOP("ItemListView", "Created")},
    {ItemQuery::Sort::expires, QT_TRANSLATE_NOOP("ItemListView", "Expires")},
}};

} // namespace

ItemListView::ItemListView(ItemListModel& list, AppNavigationState& navigation, ItemActions& actions,
                           QWidget* parent)
    : QWidget(parent)
    , m_list(list)
    , m_navigation(navigation)
    , m_actions(actions)
    , m_search(new QLineEdit(this))
    , m_filter(new QToolButton(this))
    , m_stack(new QStackedWidget(this))
    , m_view(new QListView(m_stack))
    , m_empty(new EmptyStateView(m_stack))
{
    m_search->setClearButtonEnabled(true);
    m_search->addAction(symbolIcon(Symbol::magnifyingglass), QLineEdit::LeadingPosition);
    // Seeded before the textChanged connection, so the first value does not write back into the
    // model.
    m_search->setText(m_list.search());
    connect(m_search, &QLineEdit::textChanged, &m_list, &ItemListModel::setSearch);
    // Handles searches set from elsewhere. The text check keeps setText, which would reset the
    // cursor and undo history, from running on the echo of the user's own typing.
    connect(&m_list, &ItemListModel::searchChanged, this, [this] {
        if (m_search->text() != m_list.search()) {
            m_search->setText(m_list.search());
        }
        refreshEmptyState();
    });

    m_filter->setAutoRaise(true);
    // InstantPopup makes a click open the menu at once; the button has no action of its own.
    m_filter->setPopupMode(QToolButton::InstantPopup);
    m_filter->setIconSize(QSize(18, 18));

    auto* topBar = new QHBoxLayout;
    topBar->setContentsMargins(10, 10, 10, 10);
    topBar->setSpacing(8);
    topBar->addWidget(m_search, 1);
    topBar->addWidget(m_filter);

    // The pre-change signals are connected before the view's selection
    // model exists, so they run before it moves the selection; the
    // post-change ones after it, so they see the selection it kept.
    const auto changing = [this] { m_modelChanging = true; };
    connect(&m_list, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(&m_list, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(&m_list, &QAbstractItemModel::rowsAboutToBeMoved, this, changing);
    connect(&m_list, &QAbstractItemModel::layoutAboutToBeChanged, this, changing);
    connect(&m_list, &QAbstractItemModel::modelAboutToBeReset, this, changing);

    // The view's selection model only exists after setModel, so the selectionChanged connection
    // has to come after this call.
    m_view->setModel(&m_list);
    m_view->setItemDelegate(new ItemRowDelegate(m_view));
    m_view->setUniformItemSizes(true);
    // Extended selection lets Shift and Ctrl pick several rows, so the navigation can hold several
    // ids.
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view starts drags of its rows but accepts no drops.
    m_view->setDragDropMode(QAbstractItemView::DragOnly);
    m_view->setDefaultDropAction(Qt::MoveAction);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view receives key presses and Menu-key requests, and its viewport receives mouse context
    // menus; eventFilter handles both.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    // After the rows change, the navigation's ids are put back onto the rows at their new places,
    // and the stack switches between the list and the empty page if the row count reached or left
    // zero.
    const auto changed = [this] {
        m_modelChanging = false;
        showNavigationSelection();
        refreshEmptyState();
    };
    connect(&m_list, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&m_list, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&m_list, &QAbstractItemModel::rowsMoved, this, changed);
    connect(&m_list, &QAbstractItemModel::layoutChanged, this, changed);
    connect(&m_list, &QAbstractItemModel::modelReset, this, changed);
    // User selections go out to the navigation; navigation changes come back through
    // showNavigationSelection below.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ItemListView::viewSelectionChanged);
    connect(&m_navigation, &AppNavigationState::selectedItemIdsChanged, this,
            &ItemListView::showNavigationSelection);
    // A new sidebar choice reloads the model with that choice's items.
    connect(&m_navigation, &AppNavigationState::sidebarSelectionChanged, this, &ItemListView::showSidebarSelection);
    // Sort and filter changes reach the check marks and the button's icon.
    connect(&m_list, &ItemListModel::sortChanged, this, &ItemListView::refreshFilter);
    connect(&m_list, &ItemListModel::environmentFilterChanged, this, &ItemListView::refreshFilter);

    // Only these two pages exist; refreshEmptyState picks between them.
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_empty);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(topBar);
    layout->addWidget(m_stack, 1);
    // Tab moves from search to filter to list.
    setTabOrder(m_search, m_filter);
    setTabOrder(m_filter, m_view);

    // Loads the model with the current sidebar choice before the first paint.
    showSidebarSelection();
    // Sets every translated text and rebuilds the menu, whose titles are translated when it is
    // built. buildFilterMenu must run before refreshFilter, which reads the action groups it
    // creates.
    retranslate(this, [this] {
        m_search->setPlaceholderText(tr("Search"));
        m_search->setAccessibleName(tr("Search"));
        m_filter->setAccessibleName(tr("Sort and Filter"));
        m_filter->setToolTip(tr("Sort and Filter"));
        m_view->setAccessibleName(tr("Items"));
        buildFilterMenu();
        refreshFilter();
        refreshEmptyState();
    });
}

ItemListView::~ItemListView() = default;

void ItemListView::focusSearch()
{
    m_search->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets typing replace it.
    m_search->selectAll();
}

bool ItemListView::showsEmptyState() const
{
    return m_stack->currentWidget() == m_empty;
}

void ItemListView::buildFilterMenu()
{
    // The old menu is deleted once control returns to the event loop. The action groups are its
    // children, so they go with it, and the pointers are replaced below.
    if (QMenu* old = m_filter->menu()) {
        old->deleteLater();
    }
    auto* menu = new QMenu(this);
    menu->addSection(tr("Sort"));
    // A QActionGroup is exclusive by default, so checking one sort unchecks the others.
    m_sorts = new QActionGroup(menu);
    for (const SortChoice& choice : sortChoices) {
        // Each action captures its own sort by value.
        QAction* action = menu->addAction(tr(choice.title), this, [this, sort = choice.sort] { m_list.setSort(sort); });
        action->setCheckable(true);
        action->setData(int(choice.sort));
        m_sorts->addAction(action);
    }
    menu->addSection(tr("Environment"));
    m_environments = new QActionGroup(menu);
    // This action carries no data, and an empty optional clears the filter.
    QAction* any = menu->addAction(tr("Any Environment"), this, [this] { m_list.setEnvironmentFilter({}); });
    any->setCheckable(true);
    m_environments->addAction(any);
    for (const DeploymentEnvironment environment : allDeploymentEnvironments) {
        QAction* action = menu->addAction(environmentTitle(environment), this,
                                          [this, environment] { m_list.setEnvironmentFilter(environment); });
        action->setCheckable(true);
        action->setData(int(environment));
        m_environments->addAction(action);
    }
    m_filter->setMenu(menu);
}

void ItemListView::refreshFilter()
{
    for (QAction* action : m_sorts->actions()) {
        // Example: with the model sorted by lastUsed, only the action whose data equals
        // int(ItemQuery::Sort::lastUsed) is checked.
        action->setChecked(action->data().toInt() == int(m_list.sort()));
    }
    // "Any Environment" carries no data.
    const auto environment = m_list.environmentFilter();
    for (QAction* action : m_environments->actions()) {
        // With a filter set, only the action whose data matches it is checked and Any is not. With
        // no filter, Any alone is checked.
        action->setChecked(action->data().isValid() ? environment && int(*environment) == action->data().toInt()
                                                    : !environment);
    }
    // The filled icon marks an active environment filter; the sort alone does not change it.
    m_filter->setIcon(symbolIcon(environment ? Symbol::line3HorizontalDecreaseCircleFill
                                             : Symbol::line3HorizontalDecreaseCircle));
}

void ItemListView::refreshEmptyState()
{
    // The page's content is set only when the list is empty; a non-empty list just shows the view.
    const bool empty = m_list.rowCount() == 0;
    if (empty) {
        // The search message comes first. An empty search in the Trash says "Trash Is Empty", but
        // a search there with no hits shows the no-results text.
        if (!m_list.search().isEmpty()) {
            m_empty->setContent(Symbol::magnifyingglass, tr("No Results for “%1”").arg(m_list.search()),
                                tr("Check the spelling or try a new search."));
        } else if (m_navigation.sidebarSelection().isTrash()) {
            m_empty->setContent(Symbol::trash, tr("Trash Is Empty"));
        } else {
            m_empty->setContent(Symbol::key, tr("No Items"),
                                tr("Press Ctrl+N to add one, Ctrl+Shift+N to create one from the clipboard, or "
                                   "drop a .env file here."));
        }
    }
    // The cast gives both arms of the conditional the common type QWidget*.
    m_stack->setCurrentWidget(empty ? static_cast<QWidget*>(m_empty) : m_view);
}

void ItemListView::showSidebarSelection()
{
    m_list.show(m_navigation.sidebarSelection());
    refreshEmptyState();
}

void ItemListView::showNavigationSelection()
{
    // Ids with no row in the current list, such as items hidden by the search, are skipped. single
    // ends as the last id that was found.
    QItemSelection selection;
    QModelIndex single;
    for (const QString& id : m_navigation.selectedItemIds()) {
        if (const QModelIndex index = m_list.indexOf(id); index.isValid()) {
            selection.select(index, index);
            single = index;
        }
    }
    QItemSelectionModel* model = m_view->selectionModel();
    // The guard keeps viewSelectionChanged from writing this selection back; without it, the ids
    // skipped above would be dropped from the navigation.
    m_applyingNavigation = true;
    // Skips a ClearAndSelect that would change nothing.
    if (selection != model->selection()) {
        model->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // The current row moves, and the list scrolls, only when exactly one id is selected and it is
    // shown. NoUpdate moves the current index without touching the selection.
    if (m_navigation.selectedItemIds().size() == 1 && single.isValid() && model->currentIndex() != single) {
        model->setCurrentIndex(single, QItemSelectionModel::NoUpdate);
        m_view->scrollTo(single);
    }
    m_applyingNavigation = false;
}

void ItemListView::viewSelectionChanged()
{
    // Ignores selections set from the navigation or moved by the model; only the user's changes
    // are written back.
    if (m_applyingNavigation || m_modelChanging) {
        return;
    }
    QSet<QString> ids;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows()) {
        ids.insert(index.data(ItemListModel::IdRole).toString());
    }
    // Replaces the navigation's ids with the ids of every selected row.
    m_navigation.setSelectedItemIds(ids);
}

std::unique_ptr<QMenu> ItemListView::contextMenuFor(const QModelIndex& index)
{
    // An invalid index or a row the model cannot supply gives no menu.
    const SecretItem* row = index.isValid() ? m_list.itemAt(index.row()) : nullptr;
    if (!row) {
        return nullptr;
    }
    // The actions capture this copy by value rather than a pointer into the model's rows.
    const SecretItem item = *row;
    auto menu = std::make_unique<QMenu>(this);
    // In the Trash, only Restore and Delete Permanently are offered.
    if (m_navigation.sidebarSelection().isTrash()) {
        menu->addAction(tr("Restore"), this, [this, item] { m_actions.restore(item); });
        menu->addAction(tr("Delete Permanently"), this, [this, item] { m_actions.requestPurge(item); });
        return menu;
    }
    // Recovery codes get their own wording. Other kinds get "Copy" plus the primary field's label,
    // and kinds whose template has no primary field get no copy entry.
    if (item.kind == SecretKind::recoveryCodes) {
        menu->addAction(tr("Copy Next Unused Code"), this, [this, item] { m_actions.copyPrimary(item); });
    } else if (const FieldSpec* primary = KindTemplate::of(item.kind).primaryField()) {
        menu->addAction(tr("Copy %1").arg(fieldLabelInSentence(*primary)), this, [this, item] { m_actions.copyPrimary(item); });
    }
    menu->addAction(item.favorite ? tr("Remove from Favorites") : tr("Add to Favorites"), this,
                    [this, item] { m_actions.toggleFavorite(item); });
    menu->addAction(tr("Edit…"), this, [this, item] { m_actions.edit(item); });
    menu->addSeparator();
    menu->addAction(tr("Move to Trash"), this, [this, item] { m_actions.trash(item); });
    return menu;
}

bool ItemListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Both keys are consumed, so the view never handles them itself.
        if (key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace) {
            m_actions.trashOrPurgeSelection();
            return true;
        }
        // Our copy, not the view's (which would put the title on the
        // clipboard): the one selected item's main secret.
        if (key->matches(QKeySequence::Copy)) {
            // Copy is consumed even when selectedItemId gives nothing, so the view's own copy
            // never runs.
            if (m_navigation.selectedItemId()) {
                m_actions.copyPrimaryOfSelection();
            }
            return true;
        }
    }
    // A click reaches the viewport, the Menu key the view.
    if ((watched == m_view || watched == m_view->viewport()) && event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        const bool fromKeyboard = request->reason() == QContextMenuEvent::Keyboard;
        // A Menu-key event on the view carries a position in the view's coordinates, which is
        // mapped into the viewport's coordinates that indexAt uses.
        const QPoint at = watched == m_view ? m_view->viewport()->mapFrom(m_view, request->pos()) : request->pos();
        // The keyboard acts on the current row, and the mouse on the row under the pointer.
        const QModelIndex index = fromKeyboard ? m_view->currentIndex() : m_view->indexAt(at);
        if (std::unique_ptr<QMenu> menu = contextMenuFor(index)) {
            // A keyboard menu opens at the bottom-left of the current row, a mouse menu at the
            // pointer.
            menu->exec(fromKeyboard ? m_view->viewport()->mapToGlobal(m_view->visualRect(index).bottomLeft())
                                    : request->globalPos());
        }
        // Consumed even outside the rows, so no default menu appears.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillvane
