#pragma once

#include "data/ItemQuery.h"
#include "data/ItemRepository.h"
#include "data/ObservationHandle.h"
#include "models/DeploymentEnvironment.h"
#include "models/SecretItem.h"
#include "models/SidebarSelection.h"
#include "models/Timestamp.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

class QMimeData;

namespace quillvane {

// The middle column of the main window: the items of the sidebar's
// selection, narrowed by the search text and an optional environment, in
// the chosen order. The query is observed on the database, so the rows
// follow every committed change; only the newest query's results ever
// arrive, and a result equal to the rows shown changes nothing.
//
// A new result is applied by item id as the few row removals, moves,
// insertions and data changes that turn the old rows into the new ones, so
// the view's selection and current row (persistent indexes) and its scroll
// position survive an edit elsewhere. A result that differs in many places
// (the next keystroke of a search, another sort) is applied as one layout
// change instead, with every persistent index moved to its item's new row,
// or cleared when the item left the list.
class ItemListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // QString
        KindRole,                  // int: SecretKind
        SubtitleRole,              // QString: service, user name or kind, then " · " and the last use
        ProjectIdRole,             // QString, empty without a project
        EnvironmentRole,           // int: DeploymentEnvironment; null without one
        EnvironmentColorRole,      // QColor of the environment's dot; null without one
        FavoriteRole,              // bool
        ExpiresAtRole,             // QDateTime (UTC); null without a date
        ExpiryStateRole,           // int: ExpiryState
        StatusTextRole,            // QString: the trailing label ("2 left", "in 5 days"); null when none
        StatusColorRole,           // QColor of that label
        LastUsedAtRole,            // QDateTime (UTC); null when never used
        DeletedAtRole,             // QDateTime (UTC); null outside the Trash
        RemainingCodesRole,        // int, recovery-code lists only
    };
    Q_ENUM(Role)

    // Where an expiry date stands, in whole days from now (truncated, so
    // a date a few hours past is still "soon").
    enum class ExpiryState {
        none,    // no date
        later,   // more than 14 days ahead
        soon,    // 0 to 14 days
        expired, // a day or more past
    };
    Q_ENUM(ExpiryState)

    // Above this many row removals, moves and insertions (counting a run of
    // adjacent rows once), a result is applied as one layout change.
    static constexpr int maxSteps = 32;

    // Idle until the first show().
    explicit ItemListModel(ItemRepository repository, Clock clock = systemClock(), QObject* parent = nullptr);

    // Lists the selection's items (Settings lists all) and restarts.
    void show(const SidebarSelection& selection);
    const ItemQuery::Scope& scope() const { return m_scope; }

    // Each setter restarts the observation, also with an unchanged value;
    // the signals fire only on a real change.
    QString search() const { return m_search; }
    void setSearch(const QString& search);
    ItemQuery::Sort sort() const { return m_sort; }
    void setSort(ItemQuery::Sort sort);
    // Only items of this environment when set (items without one drop out);
    // applied to the query's results.
    std::optional<DeploymentEnvironment> environmentFilter() const { return m_environmentFilter; }
    void setEnvironmentFilter(std::optional<DeploymentEnvironment> environment);

    // While suspended (the vault is locked) nothing is observed and there
    // are no rows: nothing of the vault is read or kept behind the lock
    // screen. show() and the setters still take effect, and resuming lists
    // what they describe.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

    ItemQuery query() const;
    bool isObserving() const { return m_observation.isActive(); }

    const std::vector<SecretItem>& items() const { return m_items; }
    // Null outside the rows.
    const SecretItem* itemAt(int row) const;
    // -1 when the item is not listed.
    int rowOf(const QString& itemId) const;
    QModelIndex indexOf(const QString& itemId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows are dragged (onto a project in the sidebar) as their ids, one a
    // line, under our own type and as plain text.
    static constexpr const char* itemIdsMimeType = "application/x-quillvane-item-ids";
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    // The item ids a drag carries: under our type, else in its text.
    static QStringList draggedItemIds(const QMimeData* mime);

signals:
    void searchChanged();
    void sortChanged();
    void environmentFilterChanged();
    // The rows changed (after the model's own row signals).
    void itemsChanged();

private:
    void restart();
    void publish(std::vector<SecretItem> next);
    void applyDataChanges(std::vector<SecretItem>& next, const std::vector<char>& existed);
    void relayout(std::vector<SecretItem> next, const std::vector<int>& newRowOfOldRow);
    void applySteps(std::vector<SecretItem> next, std::vector<int> newRowOfOldRow, const std::vector<char>& existed,
        const std::vector<bool>& staying);

    QString subtitle(const SecretItem& item, Timestamp now) const;
    const QIcon& kindIcon(SecretKind kind) const;

    ItemRepository m_repository;
    Clock m_clock;
    ItemQuery::Scope m_scope = ItemQuery::Scope::all();
    QString m_search;
    ItemQuery::Sort m_sort = ItemQuery::Sort::title;
    std::optional<DeploymentEnvironment> m_environmentFilter;
    bool m_suspended = false;
    std::vector<SecretItem> m_items;
    // Built on the first rowOf() after a change.
    mutable std::unordered_map<std::string, int> m_rowsById;
    mutable bool m_rowsByIdValid = false;
    mutable std::array<QIcon, 6> m_kindIcons;
    ObservationHandle m_observation;
};

} // namespace quillvane
