// The search behind each keystroke in the quick-search panel, on a
// 10,000-item vault file, against the lower bound of a bare scan:
//   1_BareScan        raw SQLite: every item not in the Trash -> SecretItem
//   2_Keystroke/q     QuickSearchModel::setQuery(q): repository fetch with the
//                     search text, ranking, top 8 (what each keystroke and
//                     each showing of the panel runs on the main thread)
//   3_Fetch/q         the repository fetch alone
//   4_Rank/q          the ranking alone, over the fetched items
// Ratios to 1, in real and in CPU time, are printed after the table
// (target: 2 within 1.3).

#include "data/ItemRepository.h"
#include "domain/QuickSearchRanker.h"
#include "models/QuickSearchModel.h"
#include "support/BenchVault.h"
#include "support/RecordingReporter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace quillvane;
using namespace quillvane::bench;

namespace {

BenchVault* vault = nullptr;

// The empty query (the panel opening), a typed prefix growing letter by
// letter, a broad one-letter query and an accent-folded one.
const std::vector<std::string> queries{"", "g", "gi", "git", "gith", "e", "dong"};

ItemQuery searchFor(const std::string& query)
{
    return ItemQuery{ItemQuery::Scope::all(), query, ItemQuery::Sort::title};
}

void BareScan(benchmark::State& state)
{
    BareItemScan scan(vault->path());
    for (auto _ : state) {
        auto items = scan.run();
        benchmark::DoNotOptimize(items.data());
        state.counters["rows"] = double(items.size());
    }
}

void Keystroke(benchmark::State& state, const std::string& query)
{
    QuickSearchModel model(ItemRepository(vault->queue()), QuickSearchModel::panelLimit, [] { return BenchVault::now; });
    const QString text = QString::fromStdString(query);
    for (auto _ : state) {
        model.setQuery(text);
        benchmark::DoNotOptimize(model.results().data());
    }
    state.counters["results"] = double(model.results().size());
}

void Fetch(benchmark::State& state, const std::string& query)
{
    const ItemRepository repository(vault->queue());
    for (auto _ : state) {
        auto items = repository.fetch(searchFor(query), BenchVault::now);
        benchmark::DoNotOptimize(items.data());
        state.counters["rows"] = double(items.size());
    }
}

void Rank(benchmark::State& state, const std::string& query)
{
    const auto fetched = ItemRepository(vault->queue()).fetch(searchFor(query), BenchVault::now);
    for (auto _ : state) {
        state.PauseTiming();
        auto items = fetched;
        state.ResumeTiming();
        auto ranked = QuickSearchRanker::rank(std::move(items), query, QuickSearchModel::panelLimit);
        benchmark::DoNotOptimize(ranked.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    BenchVault v;
    vault = &v;

    benchmark::RegisterBenchmark("1_BareScan", BareScan)->Unit(benchmark::kMillisecond);
    using Run = void (*)(benchmark::State&, const std::string&);
    const std::vector<std::pair<std::string, Run>> runs{{"2_Keystroke/", Keystroke}, {"3_Fetch/", Fetch},
        {"4_Rank/", Rank}};
    for (const auto& [prefix, run] : runs)
        for (const std::string& query : queries)
            benchmark::RegisterBenchmark((prefix + (query.empty() ? "<empty>" : query)).c_str(), run, query)
                ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    reporter.printRatios("1_BareScan", "2 within 1.3");
    return 0;
}
