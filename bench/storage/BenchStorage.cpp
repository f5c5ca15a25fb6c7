// Item list costs on a 10,000-item vault file, against the lower bound of a
// bare SELECT read into structs:
//   (1) BareSelect        raw SQLite: scope "all" sorted by title -> SecretItem
//   (2) FetchAll          ItemRepository::fetch, same scope and sort
//   (3) FetchSearch/...   the same with a search text (the keystroke path)
//   (3') SearchReads      the search's two extra reads alone: the floor of
//                         (3) over (2), which the search's own code adds to
//   (4) ObservationRerun  one-row write, then the observation's re-run and delivery
//   (4') OneRowWrite      the same write alone (its commit is most of (4)'s extra)
// Ratios to (1) are printed after the table.

#include "data/Connection.h"
#include "data/ItemRepository.h"
#include "data/Statement.h"
#include "support/BenchVault.h"
#include "support/RecordingReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>

using namespace quillvane;
using namespace quillvane::bench;

namespace {

const Timestamp now = BenchVault::now;
BenchVault* vault = nullptr;

// (1) The lower bound: one raw statement, fixed column positions.
void BareSelect(benchmark::State& state)
{
    BareItemScan scan(vault->path());
    for (auto _ : state) {
        auto items = scan.run();
        benchmark::DoNotOptimize(items.data());
        state.counters["rows"] = double(items.size());
    }
}

// (2) and (3)
void Fetch(benchmark::State& state, const std::string& search)
{
    const ItemRepository repository(vault->queue());
    const ItemQuery query{ItemQuery::Scope::all(), search, ItemQuery::Sort::title};
    for (auto _ : state) {
        auto items = repository.fetch(query, now);
        benchmark::DoNotOptimize(items.data());
        state.counters["rows"] = double(items.size());
    }
}

// (3') The search's two extra reads on the same connection, each column
// read as text and nothing kept.
void SearchReads(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t rows = vault->queue()->read([](Connection& db) {
            std::size_t count = 0;
            for (const char* sql : {"SELECT id, name FROM projects",
                     "SELECT it.item_id, t.name FROM item_tags it JOIN tags t ON t.id = it.tag_id"}) {
                Statement statement = db.prepare(sql);
                while (statement.step()) {
                    benchmark::DoNotOptimize(statement.textView(0).data());
                    benchmark::DoNotOptimize(statement.textView(1).data());
                    ++count;
                }
            }
            return count;
        });
        state.counters["rows"] = double(rows);
    }
}

void toggleFavorite(bool& favorite)
{
    favorite = !favorite;
    ItemRepository(vault->queue()).setFavorite(favorite, vault->someItemId());
}

// (4)
void ObservationRerun(benchmark::State& state)
{
    std::deque<std::function<void()>> jobs;
    std::size_t delivered = 0;
    auto handle = ItemRepository(vault->queue())
                      .observation(ItemQuery{ItemQuery::Scope::all(), "", ItemQuery::Sort::title})
                      .start(
                          vault->queue(), [&](std::function<void()> job) { jobs.push_back(std::move(job)); },
                          [&](std::vector<SecretItem> items) { delivered = items.size(); });
    jobs.clear();
    bool favorite = false;
    for (auto _ : state) {
        toggleFavorite(favorite);
        while (!jobs.empty()) {
            jobs.front()();
            jobs.pop_front();
        }
    }
    state.counters["rows"] = double(delivered);
}

// (4')
void OneRowWrite(benchmark::State& state)
{
    bool favorite = false;
    for (auto _ : state)
        toggleFavorite(favorite);
}

} // namespace

int main(int argc, char** argv)
{
    BenchVault v;
    vault = &v;

    benchmark::RegisterBenchmark("1_BareSelect", BareSelect)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("2_FetchAll", Fetch, std::string())->Unit(benchmark::kMillisecond);
    for (const char* search : {"stri", "dong", "e"})
        benchmark::RegisterBenchmark(("3_FetchSearch/" + std::string(search)).c_str(), Fetch, std::string(search))
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("3'_SearchReads", SearchReads)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("4_ObservationRerun", ObservationRerun)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("4'_OneRowWrite", OneRowWrite)->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto base = reporter.times.find("1_BareSelect");
    if (base != reporter.times.end()) {
        std::printf("\nRatios to 1_BareSelect (target: 3 and 4 within 1.3):\n");
        for (const auto& [name, time] : reporter.times)
            std::printf("  %-22s %6.2f\n", name.c_str(), time / base->second);
        const auto all = reporter.times.find("2_FetchAll");
        const auto broad = reporter.times.find("3_FetchSearch/e");
        if (all != reporter.times.end() && broad != reporter.times.end())
            std::printf("  %-22s %6.2f\n", "3/e minus 2 (search)", (broad->second - all->second) / base->second);
        const auto rerun = reporter.times.find("4_ObservationRerun");
        const auto write = reporter.times.find("4'_OneRowWrite");
        if (rerun != reporter.times.end() && write != reporter.times.end())
            std::printf("  %-22s %6.2f\n", "4 minus 4' (re-run)", (rerun->second - write->second) / base->second);
    }
    return 0;
}
