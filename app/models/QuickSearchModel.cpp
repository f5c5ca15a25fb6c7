#include "models/QuickSearchModel.h"

#include "common/AssignIfChanged.h"
#include "domain/QuickSearchRanker.h"

#include <QLocale>

#include <algorithm>
#include <exception>

namespace quillvane {

QuickSearchModel::QuickSearchModel(ItemRepository repository, int limit, Clock clock, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_clock(std::move(clock))
    , m_limit(std::max(limit, 0))
{
}

void QuickSearchModel::setQuery(const QString& query)
{
    assignIfChanged(m_query, query, this, &QuickSearchModel::queryChanged, query);
    search();
}

void QuickSearchModel::setSelectedIndex(int index)
{
    assignIfChanged(m_selectedIndex, index, this, &QuickSearchModel::selectedIndexChanged, index);
}

std::optional<SecretItem> QuickSearchModel::selected() const
{
    if (m_selectedIndex < 0 || std::size_t(m_selectedIndex) >= m_results.size()) {
        return std::nullopt;
    }
    return m_results[std::size_t(m_selectedIndex)];
}

void QuickSearchModel::search()
{
    const std::string query = m_query.toStdString();
    std::vector<SecretItem> items;
    try {
        items = m_repository.fetch(ItemQuery{ItemQuery::Scope::all(), query, ItemQuery::Sort::title}, m_clock());
    } catch (const std::exception&) {
        // An unreadable vault shows no matches rather than an error here.
    }
    // Ties in the order of the interface language (the default locale the
    // language switch sets), never the process locale. The collator is
    // made again only when that language changes, not at each keystroke.
    const std::string language = QLocale().bcp47Name().toStdString();
    if (!m_titles || m_titles->language() != language) {
        m_titles.emplace(language);
    }
    std::vector<SecretItem> ranked =
        QuickSearchRanker::rank(std::move(items), query, std::size_t(m_limit), *m_titles);
    assignIfChanged(m_results, std::move(ranked), this, &QuickSearchModel::resultsChanged);
    setSelectedIndex(0);
}

void QuickSearchModel::clear()
{
    assignIfChanged(m_query, QString(), this, &QuickSearchModel::queryChanged, QString());
    assignIfChanged(m_results, std::vector<SecretItem>(), this, &QuickSearchModel::resultsChanged);
    setSelectedIndex(0);
}

void QuickSearchModel::moveSelection(int delta)
{
    const int count = int(m_results.size());
    if (count == 0) {
        return;
    }
    // Modulo twice, so any delta and a stray index both land in range.
    setSelectedIndex(((m_selectedIndex + delta) % count + count) % count);
}

} // namespace quillvane
