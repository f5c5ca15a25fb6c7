/*
 * Keeps the rows of an item list view in step with an observed repository query. The scope, search
 * text and sort form the query; changing any of them, or resuming after a suspension, restarts the
 * observation. Each result reaches the main thread, is narrowed to the environment filter there,
 * and goes to publish(). publish() turns the difference from the current rows into removals,
 * moves, insertions and data changes, or into a single layout change when that would take more
 * than maxSteps operations. The rows also serve the roles delegates read, a lazily rebuilt
 * id-to-row lookup, and drags that carry item ids as text.
 */
#include "models/ItemListModel.h"

#include "common/AssignIfChanged.h"
#include "models/EnvironmentVocabulary.h"
#include "models/KindVocabulary.h"
#include "models/ExpiryTone.h"
#include "models/NamedColor.h"
#include "models/RelativeTimeText.h"
#include "services/MainThreadScheduler.h"

#include <QDateTime>
#include <QMimeData>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string_view>

namespace quillvane {

namespace {

// An absent time gives an empty QVariant; otherwise the raw count of the timestamp's duration goes
// to fromMSecsSinceEpoch, so it is read as milliseconds in UTC.
QVariant dateTime(const std::optional<Timestamp>& time)
{
    if (!time) {
        return QVariant();
    }
    return QDateTime::fromMSecsSinceEpoch(time->time_since_epoch().count(), Qt::UTC);
}

// The state follows the expiry tone: red means expired, orange means soon, and any other tone
// means later. An item without an expiry date has state none.
ItemListModel::ExpiryState expiryState(const SecretItem& item, Timestamp now)
{
    if (!item.expiresAt) {
        return ItemListModel::ExpiryState::none;
    }
    switch (expiryTone(*item.expiresAt, now)) {
    case NamedColor::red: return ItemListModel::ExpiryState::expired;
    case NamedColor::orange: return ItemListModel::ExpiryState::soon;
    default: return ItemListModel::ExpiryState::later;
    }
}

// Only expired and soon get a warning colour (red or orange); later and none both fall through to
// the secondary colour.
QColor expiryColor(ItemListModel::ExpiryState state)
{
    switch (state) {
    case ItemListModel::ExpiryState::expired: return color(NamedColor::red);
    case ItemListModel::ExpiryState::soon: return color(NamedColor::orange);
    case ItemListModel::ExpiryState::later:
    case ItemListModel::ExpiryState::none: break;
    }
    return color(NamedColor::secondary);
}

// Zero remaining codes is red and one or two is orange. For example, 2 gives orange and 3 gives
// secondary.
QColor remainingCodesColor(std::int64_t remaining)
{
    if (remaining == 0) {
        return color(NamedColor::red);
    }
    return remaining <= 2 ? color(NamedColor::orange) : color(NamedColor::secondary);
}

// Marks one longest strictly increasing subsequence of `values`: the rows
// that can stay where they are while the others move around them.
// Patience sorting, O(n log n).
std::vector<bool> longestIncreasing(const std::vector<int>& values)
{
    std::vector<int> tails; // per length, the position of the smallest last value
    std::vector<int> previous(values.size(), -1);
    for (int i = 0; i < int(values.size()); ++i) {
        // The search finds the first length whose smallest last value is not below the current
        // value. An equal value therefore replaces a tail instead of extending it, which keeps the
        // run strictly increasing. Tracing [2,0,1]: tails becomes [0], then [1], then [1,2] with
        // previous[2]=1.
        const auto slot = std::lower_bound(tails.begin(), tails.end(), values[std::size_t(i)],
            [&](int position, int value) { return values[std::size_t(position)] < value; });
        if (slot != tails.begin()) {
            previous[std::size_t(i)] = *(slot - 1);
        }
        if (slot == tails.end()) {
            tails.push_back(i);
        } else {
            *slot = i;
        }
    }
    std::vector<bool> chosen(values.size(), false);
    // Walks back from the tail of the longest length through the previous links. In the [2,0,1]
    // example this marks rows 2 and 1, giving [false,true,true]; empty input gives an empty
    // result.
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[std::size_t(i)]) {
        chosen[std::size_t(i)] = true;
    }
    return chosen;
}

// Moves one element so it ends up before what was at `destination`, as
// beginMoveRows() counts it.
template <typename T>
void moveElement(std::vector<T>& values, int from, int destination)
{
    const auto first = values.begin();
    // Example on [a,b,c,d,e]: from 1 to destination 4 gives [a,c,d,b,e], with b now before e. From
    // 3 to destination 1 gives [a,d,b,c,e].
    if (from < destination) {
        std::rotate(first + from, first + from + 1, first + destination);
    } else {
        std::rotate(first + destination, first + from, first + from + 1);
    }
}

} // namespace

ItemListModel::ItemListModel(ItemRepository repository, Clock clock, QObject* parent)
    : QAbstractListModel(parent)
    , m_repository(std::move(repository))
    , m_clock(std::move(clock))
{
}

// Only the selection's scope is kept, and the observation restarts for it.
void ItemListModel::show(const SidebarSelection& selection)
{
    m_scope = selection.scope();
    restart();
}

// searchChanged fires only on a real change, but the observation restarts on every call. The same
// holds for the sort and the environment filter.
void ItemListModel::setSearch(const QString& search)
{
    assignIfChanged(m_search, search, this, &ItemListModel::searchChanged);
    restart();
}

void ItemListModel::setSort(ItemQuery::Sort sort)
{
    assignIfChanged(m_sort, sort, this, &ItemListModel::sortChanged);
    restart();
}

void ItemListModel::setEnvironmentFilter(std::optional<DeploymentEnvironment> environment)
{
    assignIfChanged(m_environmentFilter, environment, this, &ItemListModel::environmentFilterChanged);
    restart();
}

// Resuming restarts the observation. Suspending cancels it and drops every row with a model reset;
// the swap with an empty vector also frees the vector's storage. itemsChanged fires only if rows
// were actually dropped.
void ItemListModel::setSuspended(bool suspended)
{
    if (suspended == m_suspended) {
        return;
    }
    m_suspended = suspended;
    if (!suspended) {
        restart();
        return;
    }
    m_observation.cancel();
    if (!m_items.empty()) {
        beginResetModel();
        std::vector<SecretItem>().swap(m_items);
        m_rowsByIdValid = false;
        endResetModel();
        emit itemsChanged();
    }
}

// The environment filter is not part of the query; it is applied to each result in restart()'s
// callback.
ItemQuery ItemListModel::query() const
{
    return ItemQuery{m_scope, m_search.toStdString(), m_sort};
}

void ItemListModel::restart()
{
    // Cancelled first: a value of the old query already on its way to the
    // main thread is dropped there, so only the newest query publishes.
    m_observation.cancel();
    if (m_suspended) {
        return;
    }
    // The filter is captured by value, so each result is narrowed by the filter of the query that
    // produced it.
    const std::optional<DeploymentEnvironment> filter = m_environmentFilter;
    // A failed fetch ends the observation quietly; the rows stay as they
    // are until the next restart.
    m_observation = m_repository.observation(query()).start(
        m_repository.dbQueue(), mainThreadScheduler(this), [this, filter](std::vector<SecretItem> items) {
            // With a filter set, items that have no environment are removed too, because an empty
            // optional compares unequal to the filter.
            if (filter) {
                std::erase_if(items, [&](const SecretItem& item) { return item.environment != filter; });
            }
            publish(std::move(items));
        });
}

void ItemListModel::publish(std::vector<SecretItem> next)
{
    // An identical list changes nothing: no signals are emitted and the row lookup stays valid.
    if (next == m_items) {
        return;
    }
    // Any change can shift rows, so rowOf() must rebuild its lookup.
    m_rowsByIdValid = false;
    const std::size_t oldCount = m_items.size();
    const std::size_t newCount = next.size();

    // The same items in the same order: only their data changed.
    if (oldCount == newCount
        && std::equal(m_items.begin(), m_items.end(), next.begin(),
            [](const SecretItem& a, const SecretItem& b) { return a.id == b.id; })) {
        // Every row existed before, so only the data of rows that differ is refreshed.
        applyDataChanges(next, std::vector<char>(newCount, 1));
        emit itemsChanged();
        return;
    }

    std::unordered_map<std::string_view, int> newRows;
    newRows.reserve(newCount);
    for (std::size_t row = 0; row < newCount; ++row) {
        newRows.emplace(next[row].id, int(row));
    }
    // Where each old row goes (-1: it leaves), and which new rows existed.
    std::vector<int> newRowOfOldRow(oldCount, -1);
    std::vector<char> existed(newCount, 0);
    std::vector<int> keptOrder; // new rows of the staying items, in old order
    keptOrder.reserve(std::min(oldCount, newCount));
    // steps counts the row operations applySteps would emit. That is one per run of removed old
    // rows, one per run of new rows, and one per moved row. Example: old [a,b,c,d] and new
    // [d,a,x,b] give one removal (c), one insertion (x), and keptOrder [1,3,0], whose longest
    // increasing run keeps a and b and moves d, so steps is 3.
    int steps = 0;
    bool inRemovedRun = false;
    for (std::size_t row = 0; row < oldCount; ++row) {
        const auto found = newRows.find(m_items[row].id);
        if (found == newRows.end()) {
            steps += inRemovedRun ? 0 : 1;
            inRemovedRun = true;
            continue;
        }
        inRemovedRun = false;
        newRowOfOldRow[row] = found->second;
        existed[std::size_t(found->second)] = 1;
        keptOrder.push_back(found->second);
    }
    for (std::size_t row = 0; row < newCount; ++row) {
        if (!existed[row] && (row == 0 || existed[row - 1])) {
            ++steps; // one insertion per run of new rows
        }
    }
    std::vector<bool> staying;
    if (!std::is_sorted(keptOrder.begin(), keptOrder.end())) {
        staying = longestIncreasing(keptOrder);
        steps += int(std::count(staying.begin(), staying.end(), false));
    }

    // Past maxSteps, one layout change replaces the many fine-grained signals.
    if (steps > maxSteps) {
        relayout(std::move(next), newRowOfOldRow);
    } else {
        applySteps(std::move(next), std::move(newRowOfOldRow), existed, staying);
    }
    emit itemsChanged();
}

// Persistent indexes on rows that leave become invalid; the others move to their new row in the
// same column. Inserted rows have no persistent indexes yet.
void ItemListModel::relayout(std::vector<SecretItem> next, const std::vector<int>& newRowOfOldRow)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const int row = newRowOfOldRow[std::size_t(index.row())];
        after.push_back(row < 0 ? QModelIndex() : createIndex(row, index.column()));
    }
    changePersistentIndexList(before, after);
    m_items = std::move(next);
    emit layoutChanged();
}

void ItemListModel::applySteps(std::vector<SecretItem> next, std::vector<int> newRowOfOldRow,
    const std::vector<char>& existed, const std::vector<bool>& staying)
{
    // Parallel to m_items throughout: each row's row in `next`.
    std::vector<int>& targets = newRowOfOldRow;
    // A linear search over the current rows; a target not present yields the row count.
    const auto rowOfTarget = [&](int target) {
        return int(std::find(targets.begin(), targets.end(), target) - targets.begin());
    };

    // 1. Removals, last run first, so earlier rows keep their numbers.
    for (int last = int(m_items.size()) - 1; last >= 0;) {
        if (targets[std::size_t(last)] >= 0) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && targets[std::size_t(first - 1)] < 0) {
            --first;
        }
        // Removing from the end keeps the numbers of the rows before each run valid, and targets
        // is trimmed in step with m_items.
        beginRemoveRows(QModelIndex(), first, last);
        m_items.erase(m_items.begin() + first, m_items.begin() + last + 1);
        targets.erase(targets.begin() + first, targets.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    // 2. Moves. The rows of one longest increasing run stay; the others go,
    // in new-list order, right after the nearest item before them in the
    // new list that is already here (which is then in its place).
    if (!staying.empty()) {
        // After the removals, targets lists exactly the kept rows in old order, the same order
        // keptOrder had. staying is therefore indexed by the same positions.
        std::vector<int> moving;
        for (std::size_t row = 0; row < targets.size(); ++row) {
            if (!staying[row]) {
                moving.push_back(targets[row]);
            }
        }
        std::sort(moving.begin(), moving.end());
        for (const int target : moving) {
            const int from = rowOfTarget(target);
            // Rows that are new insertions are skipped because they are not in m_items yet. The
            // item is placed after the nearest earlier row that already exists.
            int predecessor = target - 1;
            while (predecessor >= 0 && !existed[std::size_t(predecessor)]) {
                --predecessor;
            }
            const int destination = predecessor < 0 ? 0 : rowOfTarget(predecessor) + 1;
            // Moving a row to its own position or to just after it changes nothing, and
            // beginMoveRows refuses such a move, so it is skipped.
            if (destination == from || destination == from + 1) {
                continue;
            }
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination);
            moveElement(m_items, from, destination);
            moveElement(targets, from, destination);
            endMoveRows();
        }
    }

    // 3. Insertions, first run first: everything before a run is in place.
    for (int first = 0; first < int(next.size());) {
        // After the removals and moves, m_items holds the kept items in new-list order. Each run
        // of new rows can therefore be inserted at its final row numbers.
        if (existed[std::size_t(first)]) {
            ++first;
            continue;
        }
        int last = first;
        while (last + 1 < int(next.size()) && !existed[std::size_t(last + 1)]) {
            ++last;
        }
        beginInsertRows(QModelIndex(), first, last);
        // Only rows that did not exist are moved out of next; applyDataChanges skips those same
        // rows by existed.
        m_items.insert(m_items.begin() + first, std::make_move_iterator(next.begin() + first),
            std::make_move_iterator(next.begin() + last + 1));
        endInsertRows();
        first = last + 1;
    }

    // 4. The rows now hold the new list's ids; refresh the data of the
    // items that stayed.
    applyDataChanges(next, existed);
}

void ItemListModel::applyDataChanges(std::vector<SecretItem>& next, const std::vector<char>& existed)
{
    // Changed rows are gathered into runs of adjacent rows. For example, rows 2, 3 and 7 give the
    // runs (2,3) and (7,7), and each run is emitted as one dataChanged.
    std::vector<std::pair<int, int>> runs;
    for (std::size_t row = 0; row < next.size(); ++row) {
        if (!existed[row] || m_items[row] == next[row]) {
            continue;
        }
        // The row is taken from next by move, so next is consumed row by row.
        m_items[row] = std::move(next[row]);
        if (!runs.empty() && runs.back().second == int(row) - 1) {
            runs.back().second = int(row);
        } else {
            runs.emplace_back(int(row), int(row));
        }
    }
    if (runs.empty()) {
        return;
    }
    // More runs than maxSteps collapse into one span from the first changed row to the last, which
    // also covers unchanged rows in between.
    if (int(runs.size()) > maxSteps) {
        runs = {{runs.front().first, runs.back().second}};
    }
    for (const auto& [first, last] : runs) {
        emit dataChanged(index(first), index(last));
    }
}

const SecretItem* ItemListModel::itemAt(int row) const
{
    // Out-of-range rows, including negative ones, give nullptr instead of throwing.
    if (row < 0 || std::size_t(row) >= m_items.size()) {
        return nullptr;
    }
    return &m_items[std::size_t(row)];
}

int ItemListModel::rowOf(const QString& itemId) const
{
    // The id-to-row map is rebuilt on first use after publish() or a suspension has marked it
    // stale. An unknown id gives -1.
    if (!m_rowsByIdValid) {
        m_rowsById.clear();
        m_rowsById.reserve(m_items.size());
        for (std::size_t row = 0; row < m_items.size(); ++row) {
            m_rowsById.emplace(m_items[row].id, int(row));
        }
        m_rowsByIdValid = true;
    }
    const auto found = m_rowsById.find(itemId.toStdString());
    return found == m_rowsById.end() ? -1 : found->second;
}

QModelIndex ItemListModel::indexOf(const QString& itemId) const
{
    const int row = rowOf(itemId);
    return row < 0 ? QModelIndex() : index(row);
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QString ItemListModel::subtitle(const SecretItem& item, Timestamp now) const
{
    // Uses the service if it is not empty, then the user name, then the kind's title. A last-used
    // time is appended after a middle dot.
    QString text;
    if (item.service && !item.service->empty()) {
        text = QString::fromStdString(*item.service);
    } else if (item.username && !item.username->empty()) {
        text = QString::fromStdString(*item.username);
    } else {
        text = kindSingularTitle(item.kind);
    }
    if (item.lastUsedAt) {
        text += QStringLiteral(" · ") + relativeTimeText(*item.lastUsedAt, now, RelativeTimeStyle::named);
    }
    return text;
}

const QIcon& ItemListModel::kindIcon(SecretKind kind) const
{
    // One icon is cached per kind, indexed by the kind's numeric value, and built the first time
    // that kind is drawn.
    QIcon& icon = m_kindIcons[std::size_t(kind)];
    if (icon.isNull()) {
        icon = symbolIcon(kindSymbol(kind));
    }
    return icon;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    // Time-dependent roles read m_clock on each call, so their text and state follow the clock at
    // the moment they are read.
    const SecretItem* item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(item->title);
    case Qt::DecorationRole: return kindIcon(item->kind);
    case IdRole: return QString::fromStdString(item->id);
    case KindRole: return int(item->kind);
    case SubtitleRole: return subtitle(*item, m_clock());
    case ProjectIdRole: return QString::fromStdString(item->projectId.value_or(std::string()));
    case EnvironmentRole: return item->environment ? QVariant(int(*item->environment)) : QVariant();
    case EnvironmentColorRole: return item->environment ? QVariant(environmentColor(*item->environment)) : QVariant();
    case FavoriteRole: return item->favorite;
    case ExpiresAtRole: return dateTime(item->expiresAt);
    case ExpiryStateRole: return int(expiryState(*item, m_clock()));
    // A code list shows its remaining count, or "none left" when it is zero. Other kinds show the
    // time until expiry when they have a date, and nothing otherwise.
    case StatusTextRole:
        if (item->kind == SecretKind::recoveryCodes) {
            const std::int64_t remaining = item->remainingRecoveryCodes();
            return remaining == 0 ? tr("none left") : tr("%L1 left").arg(remaining);
        }
        if (item->expiresAt) {
            return relativeTimeText(*item->expiresAt, m_clock(), RelativeTimeStyle::numeric);
        }
        return QVariant();
    case StatusColorRole:
        if (item->kind == SecretKind::recoveryCodes) {
            return remainingCodesColor(item->remainingRecoveryCodes());
        }
        return item->expiresAt ? QVariant(expiryColor(expiryState(*item, m_clock()))) : QVariant();
    case LastUsedAtRole: return dateTime(item->lastUsedAt);
    case DeletedAtRole: return dateTime(item->deletedAt);
    case RemainingCodesRole:
        return item->kind == SecretKind::recoveryCodes ? QVariant(qint64(item->remainingRecoveryCodes())) : QVariant();
    default: return QVariant();
    }
}

QHash<int, QByteArray> ItemListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    // These role names are added to Qt's default ones, so display and decoration stay available to
    // delegates.
    names.insert({{IdRole, "id"}, {KindRole, "kind"}, {SubtitleRole, "subtitle"}, {ProjectIdRole, "projectId"},
        {EnvironmentRole, "environment"}, {EnvironmentColorRole, "environmentColor"}, {FavoriteRole, "favorite"},
        {ExpiresAtRole, "expiresAt"}, {ExpiryStateRole, "expiryState"}, {StatusTextRole, "statusText"},
        {StatusColorRole, "statusColor"}, {LastUsedAtRole, "lastUsedAt"}, {DeletedAtRole, "deletedAt"},
        {RemainingCodesRole, "remainingCodes"}});
    return names;
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Rows can be dragged, but no row accepts drops.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList ItemListModel::mimeTypes() const
{
    return {QString::fromLatin1(itemIdsMimeType), QStringLiteral("text/plain")};
}

QMimeData* ItemListModel::mimeData(const QModelIndexList& indexes) const
{
    QStringList ids;
    for (const QModelIndex& index : indexes) {
        if (const SecretItem* item = index.isValid() ? itemAt(index.row()) : nullptr) {
            ids << QString::fromStdString(item->id);
        }
    }
    if (ids.isEmpty()) {
        return nullptr;
    }
    // The mime data is newly created and nothing here keeps it. The same newline-joined ids go
    // into the item-id format and into plain text.
    auto* mime = new QMimeData;
    const QString text = ids.join(QLatin1Char('\n'));
    mime->setData(QString::fromLatin1(itemIdsMimeType), text.toUtf8());
    mime->setText(text);
    return mime;
}

Qt::DropActions ItemListModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

QStringList ItemListModel::draggedItemIds(const QMimeData* mime)
{
    QStringList ids;
    if (!mime) {
        return ids;
    }
    const QString type = QString::fromLatin1(itemIdsMimeType);
    // The item-id format is preferred; otherwise the plain text is read. Each line is trimmed and
    // blank lines are dropped, so any newline-separated id text yields ids.
    const QString text = mime->hasFormat(type) ? QString::fromUtf8(mime->data(type)) : mime->text();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const QString id = line.trimmed(); !id.isEmpty()) {
            ids << id;
        }
    }
    return ids;
}

} // namespace quillvane
