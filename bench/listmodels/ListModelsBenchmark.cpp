// The item list's keystroke path and the sidebar's counts on a 10,000-item
// vault file, against the lower bound of a bare scan:
//   1_BareScan          raw SQLite: every item not in the Trash -> SecretItem
//   2_Keystroke/a>b     the list showing search a, then setSearch(b) until the
//                       new rows are in the model: restart, query, delivery
//                       through the main thread's event queue, and the diff
//                       applied as row signals or one layout change
//   3_Fetch/b           the repository fetch for b alone (the query's share)
//   4_EditElsewhere     one item renamed in another transaction: commit,
//                       re-run, delivery and a one-row move with its data
//   5_SidebarCounts     the sidebar's counts in one read transaction
// Ratios to 1, in real and in CPU time, are printed after the table
// (target: every 2 within 1.3), then each 2 over its 3: the model's share.

#include "data/Connection.h"
#include "data/ItemRepository.h"
#include "models/ItemListModel.h"
#include "models/SidebarCounts.h"
#include "support/BenchVault.h"
#include "support/RecordingReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quillvane;
using namespace quillvane::bench;

namespace {

BenchVault* vault = nullptr;

// Typing a prefix letter by letter, a broad one-letter search and its
// erasing, an accent-folded search.
const std::vector<std::pair<std::string, std::string>> keystrokes{
    {"g", "gi"}, {"gi", "git"}, {"", "e"}, {"e", ""}, {"", "dong"}, {"stri", "strip"}};

Clock benchClock()
{
    return [] { return BenchVault::now; };
}

// Runs the observation's delivery, which the model posted to the event queue.
void deliver()
{
    QCoreApplication::sendPostedEvents();
}

void Keystroke(benchmark::State& state, const std::string& before, const std::string& after)
{
    ItemListModel model(ItemRepository(vault->queue(), benchClock()), benchClock());
    model.show(SidebarSelection());
    deliver();
    const QString from = QString::fromStdString(before);
    const QString to = QString::fromStdString(after);
    for (auto _ : state) {
        state.PauseTiming();
        model.setSearch(from);
        deliver();
        state.ResumeTiming();
        model.setSearch(to);
        deliver();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}

void Fetch(benchmark::State& state, const std::string& search)
{
    const ItemRepository repository(vault->queue());
    const ItemQuery query{ItemQuery::Scope::all(), search, ItemQuery::Sort::title};
    for (auto _ : state) {
        auto items = repository.fetch(query, BenchVault::now);
        benchmark::DoNotOptimize(items.data());
        state.counters["rows"] = double(items.size());
    }
}

void EditElsewhere(benchmark::State& state)
{
    ItemListModel model(ItemRepository(vault->queue(), benchClock()), benchClock());
    model.show(SidebarSelection());
    deliver();
    const std::string id = vault->someItemId();
    bool renamed = false;
    for (auto _ : state) {
        renamed = !renamed;
        vault->queue()->write([&](Connection& db) {
            db.execute("UPDATE items SET title = ? WHERE id = ?", renamed ? "aaa first" : "zzz last", id);
        });
        deliver();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}

void SidebarCountsRead(benchmark::State& state)
{
    for (auto _ : state) {
        const SidebarCounts counts =
            vault->queue()->read([](Connection& db) { return SidebarCounts::compute(db, BenchVault::now); });
        benchmark::DoNotOptimize(counts.all);
        state.counters["items"] = double(counts.all + counts.trash);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication application(argc, argv);
    BenchVault v;
    vault = &v;

    benchmark::RegisterBenchmark("1_BareScan", bareScanBenchmark, std::cref(v))->Unit(benchmark::kMillisecond);
    const auto shown = [](const std::string& search) { return search.empty() ? std::string("<empty>") : search; };
    for (const auto& [before, after] : keystrokes) {
        benchmark::RegisterBenchmark(("2_Keystroke/" + shown(before) + ">" + shown(after)).c_str(), Keystroke, before,
            after)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& [before, after] : keystrokes) {
        benchmark::RegisterBenchmark(("3_Fetch/" + shown(after)).c_str(), Fetch, after)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("4_EditElsewhere", EditElsewhere)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("5_SidebarCounts", SidebarCountsRead)->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    reporter.printRatios("1_BareScan", "every 2 within 1.3");
    // The model's own share: each keystroke over the fetch it waits for.
    std::printf("\nKeystroke over its fetch (restart, delivery and diff):\n");
    for (const auto& [before, after] : keystrokes) {
        const std::string keystroke = "2_Keystroke/" + shown(before) + ">" + shown(after);
        const std::string fetch = "3_Fetch/" + shown(after);
        if (reporter.times.count(keystroke) && reporter.times.count(fetch)) {
            std::printf("  %-26s %6.2f %6.2f\n", keystroke.c_str(), reporter.times[keystroke] / reporter.times[fetch],
                reporter.cpuTimes[keystroke] / reporter.cpuTimes[fetch]);
        }
    }
    return 0;
}
