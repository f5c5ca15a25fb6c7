#pragma once

#include "models/NamedColor.h"
#include "models/SidebarSelection.h"
#include "models/SymbolIcons.h"

#include <QAbstractListModel>
#include <QColor>

#include <optional>
#include <vector>

namespace quillvane {

class SidebarViewModel;

// The sidebar's rows for a list view: the sections, the kinds, the
// projects and the tags, with the group headers between them. Counts come
// from the sidebar model at each read; a change of counts repaints, a
// change of projects or tags rebuilds the rows. Project rows take dropped
// item ids (dragged from the item list) and move those items there.
class SidebarListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class RowKind { entry, header, spacer };
    Q_ENUM(RowKind)

    enum Role {
        RowKindRole = Qt::UserRole + 1, // int: RowKind
        SelectionRole,                  // SidebarSelection; entries only
        SymbolRole,                     // int: Symbol; entries only
        TintRole,                       // int: NamedColor of the symbol; null for the secondary colour
        CountRole,                      // qint64, only when the row has a count of 1 or more
        BadgeRole,                      // bool: the count is drawn as a badge
    };

    explicit SidebarListModel(SidebarViewModel& sidebar, QObject* parent = nullptr);

    // Builds the rows again, with their titles in the current language.
    void rebuild();

    // Invalid when no row selects it.
    QModelIndex indexOf(const SidebarSelection& selection) const;
    std::optional<SidebarSelection> selectionAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // The rows were rebuilt (projects or tags changed).
    void rowsRebuilt();

private:
    struct Row
    {
        RowKind kind = RowKind::entry;
        QString title;
        Symbol symbol = Symbol::trayFull;
        std::optional<SidebarSelection> selection;
        std::optional<NamedColor> tint;
        bool badge = false;
    };

    std::optional<qint64> countOf(const Row& row) const;
    const Row* rowAt(const QModelIndex& index) const;

    SidebarViewModel& m_sidebar;
    std::vector<Row> m_rows;
};

} // namespace quillvane
