/*
 * Keeps a single-selection list of sidebar rows and the navigation's sidebar selection in step
 * both ways. A change of navigation selects the matching row through showNavigation, which raises
 * a flag so that selectionChanged does not write that selection back, while a row the user picks
 * goes to the navigation and clears the selected items. After the list model rebuilds its rows, a
 * selection with no row left falls back to All Items once the sidebar is started. Project and tag
 * rows get a context menu whose actions call the sidebar view model, and the model's last error is
 * shown in one alert that is reused while it stays open.
 */
#include "ui/SidebarView.h"

#include "models/AppNavigationState.h"
#include "models/ProjectColor.h"
#include "models/SidebarViewModel.h"
#include "ui/Alerts.h"
#include "ui/RenameDialog.h"
#include "ui/Retranslation.h"
#include "ui/SidebarListModel.h"
#include "ui/SidebarRowDelegate.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace quillvane {

SidebarView::SidebarView(SidebarViewModel& sidebar, AppNavigationState& navigation, QWidget* parent)
    : QListView(parent)
    , m_sidebar(sidebar)
    , m_navigation(navigation)
    , m_model(new SidebarListModel(sidebar, this))
{
    setModel(m_model);
    setItemDelegate(new SidebarRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Item rows are dropped onto a project row as a whole.
    setDragDropMode(QAbstractItemView::DropOnly);
    // Overwrite mode makes a drop land on the row under the pointer rather than between two rows,
    // which is how a project row receives the dragged items.
    setDragDropOverwriteMode(true);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    // The sidebar's own shade, as beside the other columns.
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);

    connect(&m_navigation, &AppNavigationState::sidebarSelectionChanged, this, &SidebarView::showNavigation);
    connect(m_model, &SidebarListModel::rowsRebuilt, this, &SidebarView::rowsRebuilt);
    connect(&m_sidebar, &SidebarViewModel::lastErrorChanged, this, &SidebarView::showError);
    showNavigation();
    // The accessible name and the rows are both set through retranslate, so a change of language
    // reaches both.
    retranslate(this, [this] {
        setAccessibleName(tr("Sidebar"));
        m_model->rebuild();
    });
}

SidebarView::~SidebarView() = default;

void SidebarView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // Every show calls start on the sidebar model; only the first also takes the focus, tracked by
    // m_appeared.
    m_sidebar.start();
    if (!m_appeared) {
        m_appeared = true;
        setFocus();
    }
}

void SidebarView::showNavigation()
{
    const QModelIndex index = m_model->indexOf(m_navigation.sidebarSelection());
    // The selection calls below run selectionChanged synchronously; the flag tells it the change
    // came from the navigation, so nothing is written back and the selected items are kept.
    m_showingNavigation = true;
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
    }
    m_showingNavigation = false;
}

void SidebarView::rowsRebuilt()
{
    const SidebarSelection& current = m_navigation.sidebarSelection();
    // A project or tag that is gone (deleted here) leaves All Items selected.
    if (!m_model->indexOf(current).isValid() && m_sidebar.isStarted()) {
        m_navigation.setSidebarSelection(SidebarSelection::section(SidebarSection::all));
    }
    showNavigation();
}

void SidebarView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    if (m_showingNavigation) {
        return;
    }
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    // With single selection the first index is the only one; an empty selection and a row
    // selectionAt maps to nothing both take the branch below.
    const auto selection = rows.isEmpty() ? std::nullopt : m_model->selectionAt(rows.front());
    if (!selection) {
        // Selecting nothing is ignored: the navigation's row stays selected.
        QMetaObject::invokeMethod(this, &SidebarView::showNavigation, Qt::QueuedConnection);
        return;
    }
    // Picking the row that is already selected keeps the selected items; a different row clears
    // them.
    if (*selection != m_navigation.sidebarSelection()) {
        m_navigation.setSidebarSelection(*selection);
        m_navigation.setSelectedItemIds({});
    }
}

// A project selection is looked up among projects and any other case among tags; an id not found
// gives an empty name, which the rename dialog then starts with.
QString SidebarView::nameOf(const SidebarSelection& selection) const
{
    if (selection.type() == SidebarSelection::Case::project) {
        const auto& projects = m_sidebar.projects();
        const auto found = std::find_if(projects.begin(), projects.end(),
                                        [&](const Project& project) { return project.id == selection.identifier(); });
        return found == projects.end() ? QString() : QString::fromStdString(found->name);
    }
    const auto& tags = m_sidebar.tags();
    const auto found =
        std::find_if(tags.begin(), tags.end(), [&](const Tag& tag) { return tag.id == selection.identifier(); });
    return found == tags.end() ? QString() : QString::fromStdString(found->name);
}

std::unique_ptr<QMenu> SidebarView::contextMenuFor(const QModelIndex& index)
{
    const auto selection = m_model->selectionAt(index);
    if (!selection || (selection->type() != SidebarSelection::Case::project
                       && selection->type() != SidebarSelection::Case::tag)) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>(this);
    // The row and its id are copied into each action's lambda, so an action works on this row
    // whatever the model does before it runs.
    const SidebarSelection row = *selection;
    const std::string id = row.identifier();
    menu->addAction(tr("Rename…"), this, [this, row] { rename(row); });
    if (row.type() == SidebarSelection::Case::tag) {
        menu->addAction(tr("Delete Tag"), this, [this, id] { m_sidebar.deleteTag(id); });
        return menu;
    }

    std::optional<ProjectColor> current;
    // A project without a colour, or with no matching id, leaves current empty, and then no colour
    // is checked.
    for (const Project& project : m_sidebar.projects()) {
        if (project.id == id && project.color) {
            current = projectColorFromRaw(*project.color);
        }
    }
    QMenu* colors = menu->addMenu(tr("Color"));
    for (const ProjectColor choice : allProjectColors) {
        // Comparing with the optional is true only when it holds this colour, which gets the
        // filled check circle; the others are plain filled circles.
        const Symbol symbol = choice == current ? Symbol::checkmarkCircleFill : Symbol::circleFill;
        colors->addAction(symbolIcon(symbol, color(namedColor(choice))), projectColorTitle(choice), this,
                          [this, id, choice] { m_sidebar.setProjectColor(id, choice); });
    }
    menu->addSeparator();
    menu->addAction(tr("Delete Project"), this, [this, id] { m_sidebar.deleteProject(id); });
    return menu;
}

void SidebarView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key), the menu is the current row's.
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = fromKeyboard ? currentIndex() : indexAt(event->pos());
    std::unique_ptr<QMenu> menu = contextMenuFor(index);
    if (!menu) {
        return;
    }
    // A keyboard menu has no pointer position, so it opens at the bottom-left corner of the
    // current row.
    const QPoint at = fromKeyboard ? viewport()->mapToGlobal(visualRect(index).bottomLeft()) : event->globalPos();
    menu->exec(at);
}

void SidebarView::rename(const SidebarSelection& selection)
{
    // The dialog deletes itself on close and is opened window-modal with open, so this returns at
    // once and the rename happens in the accepted handler.
    auto* dialog = new RenameDialog(nameOf(selection), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog, selection] {
        if (selection.type() == SidebarSelection::Case::project) {
            m_sidebar.renameProject(selection.identifier(), dialog->name());
        } else {
            m_sidebar.renameTag(selection.identifier(), dialog->name());
        }
    });
    dialog->open();
}

void SidebarView::showError()
{
    // A cleared error closes any open alert; a new error while an alert is open only replaces its
    // text, so alerts never stack.
    const auto& error = m_sidebar.lastError();
    if (!error) {
        if (m_errorAlert) {
            m_errorAlert->close();
        }
        return;
    }
    if (m_errorAlert) {
        m_errorAlert->setInformativeText(*error);
        return;
    }
    // The close callback forgets the alert and clears the sidebar's error, so the next error opens
    // a fresh alert; QPointer also nulls it if the alert is deleted.
    m_errorAlert = openErrorAlert(window(), *error, [this] {
        m_errorAlert = nullptr;
        m_sidebar.clearError();
    });
}

} // namespace quillvane
