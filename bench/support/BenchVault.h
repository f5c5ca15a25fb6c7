#pragma once

#include "data/DatabaseQueue.h"
#include "models/SecretItem.h"
#include "models/Timestamp.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quillvane::bench {

// A vault file of 10,000 items like a busy developer's: thirty services,
// ten projects, forty tags, a mix of kinds, Vietnamese words among the
// English ones, 30 % used, 10 % in the Trash. The same seed every run, so
// figures from different benchmarks describe the same rows.
class BenchVault
{
public:
    static constexpr int itemCount = 10'000;
    // The "now" every fetch is made at.
    static const Timestamp now;

    BenchVault();
    ~BenchVault();
    BenchVault(const BenchVault&) = delete;
    BenchVault& operator=(const BenchVault&) = delete;

    const std::string& path() const noexcept { return m_path; }
    const std::shared_ptr<DatabaseQueue>& queue() const noexcept { return m_queue; }
    // An item that is not in the Trash.
    const std::string& someItemId() const noexcept { return m_someItemId; }

private:
    void fill();

    std::filesystem::path m_directory;
    std::string m_path;
    std::shared_ptr<DatabaseQueue> m_queue;
    std::string m_someItemId;
};

// The lower bound of every item list: the rows not in the Trash, sorted by
// title, read with the bare SQLite API into SecretItem records with fixed
// column positions. Reads through its own read-only connection.
class BareItemScan
{
public:
    explicit BareItemScan(const std::string& path);
    ~BareItemScan();
    BareItemScan(const BareItemScan&) = delete;
    BareItemScan& operator=(const BareItemScan&) = delete;

    std::vector<SecretItem> run();

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// The bare scan of the vault as a benchmark of its own, the base of every
// item-list ratio.
void bareScanBenchmark(benchmark::State& state, const BenchVault& vault);

} // namespace quillvane::bench
