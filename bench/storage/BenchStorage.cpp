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

#include "data/AppDatabase.h"
#include "data/Connection.h"
#include "data/ItemRepository.h"
#include "data/RowMapping.h"
#include "data/Statement.h"
#include "models/Identifier.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>

using namespace quillvane;

namespace {

constexpr int itemCount = 10'000;
const Timestamp now = Timestamp{std::chrono::sys_days{std::chrono::year{2024} / 3 / 5}};

struct Vault
{
    std::filesystem::path directory;
    std::string path;
    std::shared_ptr<DatabaseQueue> queue;
    std::string someItemId;
};

Vault* vault = nullptr;

template <typename T>
const T& pick(std::mt19937& random, const std::vector<T>& values)
{
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
}

void fill(Vault& v)
{
    std::mt19937 random(20240305);
    const std::vector<std::string> services{"stripe", "github", "aws", "gcp", "azure", "twilio", "sendgrid", "slack",
        "datadog", "sentry", "vercel", "netlify", "heroku", "openai", "postgres", "redis", "mongodb", "cloudflare",
        "okta", "auth0", "linear", "jira", "notion", "figma", "docker", "npm", "pypi", "zoom", "shopify", "paypal"};
    const std::vector<std::string> words{"prod", "staging", "dev", "deploy", "backup", "billing", "admin", "read-only",
        "ci", "webhook", "signing", "root", "service", "legacy", "mobile", "api", "Mật khẩu", "Khoá", "Đăng nhập",
        "token", "key", "secret", "console"};
    const std::vector<std::string> users{"alice", "bob", "ops@example.com", "deploy-bot", "nguyễn.văn.a", "svc-ci"};
    std::vector<std::string> projectIds;
    std::vector<std::string> tagNames;
    for (int i = 0; i < 40; ++i)
        tagNames.push_back(pick(random, words) + "-" + std::to_string(i));

    v.queue->write([&](Connection& db) {
        const std::vector<std::string> projectNames{"Payments", "Infra", "Đông Á", "Website", "Mobile app", "Data",
            "Internal tools", "Hà Nội office", "Marketing", "Lab"};
        for (std::size_t i = 0; i < projectNames.size(); ++i) {
            projectIds.push_back(newIdentifier());
            insertProject(db, Project{projectIds.back(), projectNames[i], std::int64_t(i), std::nullopt});
        }
        std::uniform_int_distribution<int> percent(0, 99);
        for (int i = 0; i < itemCount; ++i) {
            SecretItem item;
            item.id = newIdentifier();
            item.kind = allSecretKinds[std::size_t(i) % allSecretKinds.size()];
            item.service = pick(random, services);
            item.title = *item.service + " " + pick(random, words) + " " + std::to_string(i);
            if (percent(random) < 80)
                item.projectId = pick(random, projectIds);
            if (percent(random) < 70)
                item.username = pick(random, users);
            if (percent(random) < 40)
                item.url = "https://" + *item.service + ".example.com/console";
            if (item.kind == SecretKind::sshKey)
                item.metadata = {{"host", *item.service + ".example.com"}, {"publicKey", "ssh-ed25519 AAAAC3Nza"}};
            if (item.kind == SecretKind::recoveryCodes)
                item.setRecoveryCodeCount(10);
            item.favorite = percent(random) < 10;
            item.createdAt = now - std::chrono::hours(i);
            item.updatedAt = item.createdAt;
            if (percent(random) < 30)
                item.lastUsedAt = now - std::chrono::minutes(i);
            if (percent(random) < 20)
                item.expiresAt = now + std::chrono::days(percent(random));
            if (percent(random) < 10)
                item.deletedAt = now - std::chrono::days(1);
            insertItem(db, item);
            std::vector<std::string> tags;
            for (int t = percent(random) % 4; t > 0; --t)
                tags.push_back(pick(random, tagNames));
            ItemRepository::setTags(tags, item.id, db);
            if (!item.deletedAt)
                v.someItemId = item.id;
        }
    });
}

// (1) The lower bound: one raw statement, fixed column positions.
void BareSelect(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(vault->path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the benchmark vault");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT * FROM items WHERE deleted_at IS NULL ORDER BY title COLLATE NOCASE", -1, &statement, nullptr);
    auto text = [&](int i) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
            std::size_t(sqlite3_column_bytes(statement, i)));
    };
    auto optionalText = [&](int i) -> std::optional<std::string> {
        if (sqlite3_column_type(statement, i) == SQLITE_NULL)
            return std::nullopt;
        return text(i);
    };
    auto view = [&](int i) {
        return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
            std::size_t(sqlite3_column_bytes(statement, i)));
    };
    auto optionalTimestamp = [&](int i) -> std::optional<Timestamp> {
        if (sqlite3_column_type(statement, i) == SQLITE_NULL)
            return std::nullopt;
        return parseDatabaseTimestamp(view(i));
    };
    for (auto _ : state) {
        std::vector<SecretItem> items;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            SecretItem item;
            item.id = text(0);
            item.kind = secretKindFromRaw(view(1)).value_or(SecretKind::apiKey);
            item.title = text(2);
            item.projectId = optionalText(3);
            item.service = optionalText(4);
            if (sqlite3_column_type(statement, 5) != SQLITE_NULL)
                item.environment = deploymentEnvironmentFromRaw(view(5));
            item.url = optionalText(6);
            item.username = optionalText(7);
            item.metadata = decodeMetadata(view(8));
            item.favorite = sqlite3_column_int64(statement, 9) != 0;
            item.expiresAt = optionalTimestamp(10);
            item.lastUsedAt = optionalTimestamp(11);
            item.createdAt = *optionalTimestamp(12);
            item.updatedAt = *optionalTimestamp(13);
            item.deletedAt = optionalTimestamp(14);
            items.push_back(std::move(item));
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(items.data());
        state.counters["rows"] = double(items.size());
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// (2) and (3)
void Fetch(benchmark::State& state, const std::string& search)
{
    const ItemRepository repository(vault->queue);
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
        const std::size_t rows = vault->queue->read([](Connection& db) {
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
    ItemRepository(vault->queue).setFavorite(favorite, vault->someItemId);
}

// (4)
void ObservationRerun(benchmark::State& state)
{
    std::deque<std::function<void()>> jobs;
    std::size_t delivered = 0;
    auto handle = ItemRepository(vault->queue)
                      .observation(ItemQuery{ItemQuery::Scope::all(), "", ItemQuery::Sort::title})
                      .start(
                          vault->queue, [&](std::function<void()> job) { jobs.push_back(std::move(job)); },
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

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With --benchmark_repetitions the median stands for the run.
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && !medians.count(name))
                times[name] = run.GetAdjustedRealTime();
        }
        for (const auto& [name, time] : medians)
            times[name] = time;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv)
{
    Vault v;
    v.directory = std::filesystem::temp_directory_path() / ("quillvane-bench-" + newIdentifier());
    std::filesystem::create_directories(v.directory);
    v.path = (v.directory / "vault.db").string();
    v.queue = AppDatabase::open(v.path).dbQueue();
    fill(v);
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
    v.queue.reset();
    std::filesystem::remove_all(v.directory);
    return 0;
}
