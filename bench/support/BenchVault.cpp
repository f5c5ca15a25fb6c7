/*
 * Builds a throwaway vault database filled with generated items, and gives a bare-SQLite scan as
 * the cheapest way to read its listed rows. The constructor makes a uniquely named temporary
 * directory, opens the database through AppDatabase, keeps only its queue and fills it. The
 * destructor drops that queue before deleting the directory. BareItemScan opens its own read-only
 * connection and prepares one statement once. Each run() steps that statement, maps columns by
 * fixed position into SecretItem records and resets it, so runs can repeat.
 */
#include "support/BenchVault.h"

#include "data/AppDatabase.h"
#include "data/Connection.h"
#include "data/ItemRepository.h"
#include "data/RowMapping.h"
#include "models/Identifier.h"

#include <sqlite3.h>

#include <random>
#include <stdexcept>

namespace quillvane::bench {

namespace {

// Draws an index in [0, size - 1] from the shared generator; for the 30 services that is 0 to 29.
// Every call advances the generator, so the order of calls decides every later value.
template <typename T>
const T& pick(std::mt19937& random, const std::vector<T>& values)
{
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
}

} // namespace

// A fixed instant, so every timestamp in the vault and every fetch made "now" come out the same on
// each run.
const Timestamp BenchVault::now = Timestamp{std::chrono::sys_days{std::chrono::year{2024} / 3 / 5}};

// The fresh identifier in the name keeps two vaults under the same temporary directory from
// sharing a path.
BenchVault::BenchVault()
    : m_directory(std::filesystem::temp_directory_path() / ("quillvane-bench-" + newIdentifier()))
{
    std::filesystem::create_directories(m_directory);
    m_path = (m_directory / "vault.db").string();
    m_queue = AppDatabase::open(m_path).dbQueue();
    fill();
}

BenchVault::~BenchVault()
{
    // Drops this vault's reference to the queue before the directory holding the database file is
    // deleted.
    m_queue.reset();
    std::filesystem::remove_all(m_directory);
}

void BenchVault::fill()
{
    // A fixed seed gives the same rows on every run. Every draw in fill() comes from this
    // generator, so adding, removing or reordering a draw changes all the items after it.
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
    // The index suffix keeps the 40 names distinct even when a word repeats, as in "prod-3" and
    // "prod-17".
    for (int i = 0; i < 40; ++i)
        tagNames.push_back(pick(random, words) + "-" + std::to_string(i));

    // All projects, items and tags go in through this single write call; projectIds and tagNames
    // are filled by reference for use inside it.
    m_queue->write([&](Connection& db) {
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
            // Kinds cycle by index modulo their count, so each kind gets a near-equal share of the
            // 10,000.
            item.kind = allSecretKinds[std::size_t(i) % allSecretKinds.size()];
            item.service = pick(random, services);
            // The trailing index makes every title unique, for example "github api 42".
            item.title = *item.service + " " + pick(random, words) + " " + std::to_string(i);
            // Each draw below N holds about N % of the time: 80 % of items get a project, 70 % a
            // username and 40 % a URL.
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
            // Item i is created i hours before now, so item 24 is one day older than item 0.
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
            // Gives 0 to 3 tags per item; the picks can repeat a name.
            for (int t = percent(random) % 4; t > 0; --t)
                tags.push_back(pick(random, tagNames));
            ItemRepository::setTags(tags, item.id, db);
            // Overwritten for each item kept out of the Trash, so it ends as the last such item.
            if (!item.deletedAt)
                m_someItemId = item.id;
        }
    });
}

BareItemScan::BareItemScan(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the benchmark vault");
    // SELECT * makes the column positions follow the table's declared order; run() reads columns 0
    // to 14 by those fixed positions. NOCASE matches the title sort the repository uses in the
    // other benchmarks.
    sqlite3_prepare_v2(m_db, "SELECT * FROM items WHERE deleted_at IS NULL ORDER BY title COLLATE NOCASE", -1,
        &m_statement, nullptr);
}

BareItemScan::~BareItemScan()
{
    sqlite3_finalize(m_statement);
    sqlite3_close(m_db);
}

std::vector<SecretItem> BareItemScan::run()
{
    sqlite3_stmt* statement = m_statement;
    // text copies the column's bytes using their reported length. view only borrows them, and the
    // borrowed bytes stay valid only until the next step.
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
    std::vector<SecretItem> items;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        SecretItem item;
        item.id = text(0);
        // An unrecognised kind string falls back to apiKey.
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
        // Created and updated columns are expected to be non-NULL, since the result is
        // dereferenced.
        item.createdAt = *optionalTimestamp(12);
        item.updatedAt = *optionalTimestamp(13);
        item.deletedAt = optionalTimestamp(14);
        items.push_back(std::move(item));
    }
    // Resetting rewinds the statement, so the next run() reads from the first row again.
    sqlite3_reset(statement);
    return items;
}

void bareScanBenchmark(benchmark::State& state, const BenchVault& vault)
{
    BareItemScan scan(vault.path());
    for (auto _ : state) {
        auto items = scan.run();
        benchmark::DoNotOptimize(items.data());
        state.counters["rows"] = double(items.size());
    }
}

} // namespace quillvane::bench
