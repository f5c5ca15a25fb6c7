/*
 * Turns the sidebar view model's projects, tags and counts into a flat list of rows for a list
 * view: entries that select something, group headers and one spacer. rebuild replaces the whole
 * row vector inside a model reset whenever projects or tags change. A change of counts only
 * signals dataChanged for CountRole, because data reads the counts from the view model on every
 * call. Item ids dropped onto a project row are passed to the view model's move.
 */
#include "ui/SidebarListModel.h"

#include "models/ItemListModel.h"
#include "models/KindVocabulary.h"
#include "models/ProjectColor.h"
#include "models/SidebarViewModel.h"
#include "models/SidebarVocabulary.h"

#include <QLocale>
#include <QMimeData>

namespace quillvane {

SidebarListModel::SidebarListModel(SidebarViewModel& sidebar, QObject* parent)
    : QAbstractListModel(parent)
    , m_sidebar(sidebar)
{
    connect(&m_sidebar, &SidebarViewModel::projectsChanged, this, &SidebarListModel::rebuild);
    connect(&m_sidebar, &SidebarViewModel::tagsChanged, this, &SidebarListModel::rebuild);
    // Covers every row, because any entry's count may have changed. It is skipped when there are
    // no rows, where index(-1) would be invalid.
    connect(&m_sidebar, &SidebarViewModel::countsChanged, this, [this] {
        if (!m_rows.empty()) {
            emit dataChanged(index(0), index(int(m_rows.size()) - 1), {CountRole});
        }
    });
    rebuild();
}

void SidebarListModel::rebuild()
{
    // Every entry carries a selection, and flags relies on that.
    const auto entry = [](SidebarSelection selection, QString title, Symbol symbol,
                          std::optional<NamedColor> tint = {},
                          bool badge = false) {
        return Row{RowKind::entry, std::move(title), symbol, std::move(selection), std::move(tint), badge};
    };
    const auto section = [&entry](SidebarSection section, bool badge = false) {
        return entry(SidebarSelection::section(section), sectionTitle(section), sectionSymbol(section), {}, badge);
    };
    // A header has no selection and a placeholder symbol, which data never returns for it.
    const auto header = [](QString title) { return Row{RowKind::header, std::move(title), Symbol::trayFull, {}, {}, false}; };

    std::vector<Row> rows;
    // Example: with N kinds, no projects and two tags, the rows are the four sections, a Kinds
    // header, N kinds, a Tags header, two tags, the spacer, Trash and Settings, 11 + N rows in
    // all.
    rows.push_back(section(SidebarSection::all));
    rows.push_back(section(SidebarSection::favorites));
    rows.push_back(section(SidebarSection::recent));
    // Of the sections, only the expiring one has its count drawn as a badge.
    rows.push_back(section(SidebarSection::expiring, true));
    rows.push_back(header(tr("Kinds")));
    for (const SecretKind kind : allSecretKinds) {
        rows.push_back(entry(SidebarSelection::kind(kind), kindTitle(kind), kindSymbol(kind)));
    }
    // A group's header is added only when the group has rows.
    if (!m_sidebar.projects().empty()) {
        rows.push_back(header(tr("Projects")));
        for (const Project& project : m_sidebar.projects()) {
            rows.push_back(entry(SidebarSelection::project(project.id), QString::fromStdString(project.name),
                                 Symbol::folder, projectNamedColor(project.color)));
        }
    }
    if (!m_sidebar.tags().empty()) {
        rows.push_back(header(tr("Tags")));
        for (const Tag& tag : m_sidebar.tags()) {
            rows.push_back(entry(SidebarSelection::tag(tag.id), QString::fromStdString(tag.name), Symbol::tag));
        }
    }
    // Sets Trash and Settings apart from the groups above them.
    rows.push_back(Row{RowKind::spacer, {}, Symbol::trayFull, {}, {}, false});
    rows.push_back(section(SidebarSection::trash));
    rows.push_back(section(SidebarSection::settings));

    // A reset, not inserts and removals, so views drop their selection; rowsRebuilt follows so
    // that they can find it again with indexOf. The titles come from tr() at rebuild time, so they
    // are in the current language.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    emit rowsRebuilt();
}

QModelIndex SidebarListModel::indexOf(const SidebarSelection& selection) const
{
    // A linear search. Headers and the spacer never match, since they have no selection.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].selection == selection) {
            return index(int(row));
        }
    }
    return {};
}

std::optional<SidebarSelection> SidebarListModel::selectionAt(const QModelIndex& index) const
{
    const Row* row = rowAt(index);
    return row ? row->selection : std::nullopt;
}

const SidebarListModel::Row* SidebarListModel::rowAt(const QModelIndex& index) const
{
    // Rejects indexes from another model and rows past the end, such as an index kept from before
    // a rebuild.
    if (!index.isValid() || index.model() != this || index.row() >= int(m_rows.size())) {
        return nullptr;
    }
    return &m_rows[std::size_t(index.row())];
}

std::optional<qint64> SidebarListModel::countOf(const Row& row) const
{
    if (!row.selection) {
        return std::nullopt;
    }
    const SidebarCounts& counts = m_sidebar.counts();
    const SidebarSelection& selection = *row.selection;
    std::int64_t count = 0;
    // Example: a kind missing from byKind keeps count 0, and so does a Trash count of 0; neither
    // row gets a count.
    switch (selection.type()) {
    case SidebarSelection::Case::section:
        switch (selection.sectionValue()) {
        case SidebarSection::all: count = counts.all; break;
        case SidebarSection::favorites: count = counts.favorites; break;
        case SidebarSection::expiring: count = counts.expiring; break;
        case SidebarSection::trash: count = counts.trash; break;
        // These sections show no count at all.
        case SidebarSection::recent:
        case SidebarSection::settings: return std::nullopt;
        }
        break;
    case SidebarSelection::Case::kind:
        if (const auto found = counts.byKind.find(selection.kindValue()); found != counts.byKind.end()) {
            count = found->second;
        }
        break;
    case SidebarSelection::Case::project:
        if (const auto found = counts.byProject.find(selection.identifier()); found != counts.byProject.end()) {
            count = found->second;
        }
        break;
    // Tags have no count.
    case SidebarSelection::Case::tag: return std::nullopt;
    }
    // A count of 0 is never drawn.
    return count >= 1 ? std::optional<qint64>(count) : std::nullopt;
}

int SidebarListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarListModel::data(const QModelIndex& index, int role) const
{
    const Row* row = rowAt(index);
    if (!row) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return row->title;
    case RowKindRole: return int(row->kind);
    case SelectionRole: return row->selection ? QVariant::fromValue(*row->selection) : QVariant();
    case SymbolRole: return row->kind == RowKind::entry ? QVariant(int(row->symbol)) : QVariant();
    case TintRole: return row->tint ? QVariant(int(*row->tint)) : QVariant();
    case CountRole: {
        const auto count = countOf(*row);
        return count ? QVariant(*count) : QVariant();
    }
    case BadgeRole: return row->badge;
    case Qt::AccessibleDescriptionRole: {
        const auto count = countOf(*row);
        // Formatted for the locale, e.g. 1234 reads as "1,234" in an English locale.
        return count ? QVariant(QLocale().toString(*count)) : QVariant();
    }
    default: return {};
    }
}

Qt::ItemFlags SidebarListModel::flags(const QModelIndex& index) const
{
    const Row* row = rowAt(index);
    // Headers and the spacer are neither enabled nor selectable.
    if (!row || row->kind != RowKind::entry) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Every entry row has a selection, so this dereference holds.
    if (row->selection->type() == SidebarSelection::Case::project) {
        flags |= Qt::ItemIsDropEnabled;
    }
    return flags;
}

QStringList SidebarListModel::mimeTypes() const
{
    return {QString::fromLatin1(ItemListModel::itemIdsMimeType), QStringLiteral("text/plain")};
}

Qt::DropActions SidebarListModel::supportedDropActions() const
{
    // Both actions are accepted; dropMimeData does the same move for either.
    return Qt::MoveAction | Qt::CopyAction;
}

bool SidebarListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                       const QModelIndex& parent) const
{
    const auto selection = selectionAt(parent);
    // Only the parent index is checked, and row and column are ignored, so a drop must land on a
    // project row, not between rows.
    return selection && selection->type() == SidebarSelection::Case::project
        && !ItemListModel::draggedItemIds(data).isEmpty();
}

bool SidebarListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    // Always taken: a move that fails changes nothing, and the lists show
    // the database as it is.
    m_sidebar.move(ItemListModel::draggedItemIds(data), selectionAt(parent)->identifier());
    return true;
}

} // namespace quillvane
