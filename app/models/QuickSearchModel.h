#pragma once

#include "data/ItemRepository.h"
#include "models/SecretItem.h"
#include "models/TitleCollator.h"
#include "models/Timestamp.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quillvane {

// What the quick-search panel shows: the typed query and the best matching
// items, one of them highlighted. Each search is one repository fetch and
// one ranking, run on the calling (main) thread: at 10,000 items it costs
// about one plain scan of the items table (1.0 to 1.5 times, the most for a
// one-letter query that nearly every item matches; bench/quicksearch), so a
// keystroke never waits on more than one query's work, and Return always
// acts on the results of what was typed.
class QuickSearchModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(int limit READ limit CONSTANT)

public:
    // The floating panel's limit; the tray menu's model keeps 5.
    static constexpr int panelLimit = 8;

    // Nothing is fetched until the first search().
    QuickSearchModel(ItemRepository repository, int limit, Clock clock = systemClock(), QObject* parent = nullptr);

    QString query() const { return m_query; }
    // Always searches, also when the text is unchanged.
    void setQuery(const QString& query);

    // Best first, at most limit() items.
    const std::vector<SecretItem>& results() const { return m_results; }

    int selectedIndex() const { return m_selectedIndex; }
    // Any index; one outside the results selects nothing.
    void setSelectedIndex(int index);
    // The highlighted item, if the index is inside the results.
    std::optional<SecretItem> selected() const;

    int limit() const { return m_limit; }

    // Fetches the items that match the query (a failed fetch counts as no
    // items), ranks them, keeps the best limit() and highlights the first.
    void search();
    // Forgets the query and the results without a search: for a panel
    // going out of sight, which searches afresh when it comes back.
    void clear();
    // Moves the highlight by `delta` rows, wrapping around at both ends;
    // does nothing without results.
    void moveSelection(int delta);

signals:
    void queryChanged(const QString& query);
    void resultsChanged();
    void selectedIndexChanged(int selectedIndex);

private:
    ItemRepository m_repository;
    Clock m_clock;
    int m_limit;
    QString m_query;
    std::vector<SecretItem> m_results;
    int m_selectedIndex = 0;
    std::optional<TitleCollator> m_titles;
};

} // namespace quillvane
