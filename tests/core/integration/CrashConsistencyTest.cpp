// Writes survive a kill at any moment. A child process drives a vault on a
// database file through every kind of write (create, set, rotate past the
// history depth, trash, restore, purge, import in both modes) until the
// parent kills it with SIGKILL at a random moment; after each kill the
// parent opens the file the way the application does and checks that the
// vault is whole. Then damaged backup files are imported into it and must
// leave the file byte for byte as it was.
//
// QUILLVANE_CRASH_KILLS sets the number of kills (500 by default, under a
// minute on two cores), QUILLVANE_CRASH_SEED the random seed (printed).

#include "core/domain/VaultTestSupport.h"
#include "crypto/SoftwareSealer.h"
#include "domain/BackupOperationError.h"
#include "domain/VaultBackup.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

constexpr const char* passphrase = "correct horse battery staple";
constexpr std::size_t itemsPerImport = 3;
constexpr std::string_view importPrefix = "import ";
constexpr std::string_view ownPrefix = "own ";

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value ? std::strtoull(value, nullptr, 10) : fallback;
}

std::shared_ptr<SecretSealing> fixedSealer()
{
    std::array<std::uint8_t, P256PrivateKey::scalarSize> scalar{};
    scalar.fill(0x42);
    return std::make_shared<SoftwareSealer>(P256PrivateKey::fromScalar(scalar));
}

// Every value names its item and field, so a value in the wrong row shows.
std::string valueFor(const std::string& itemId, const std::string& field, std::uint64_t n)
{
    return "v|" + itemId + "|" + field + "|" + std::to_string(n);
}

// An item records its fields in its metadata, so the checker knows which
// values it must have.
SecretItem itemWithFields(std::string title, const std::vector<std::string>& fields, Timestamp now)
{
    SecretItem item = makeItem(std::move(title), SecretKind::apiKey, now);
    std::string list;
    for (const std::string& field : fields)
        list += (list.empty() ? "" : ",") + field;
    item.metadata["fields"] = list;
    return item;
}

std::vector<std::string> fieldsOf(const SecretItem& item)
{
    std::vector<std::string> fields;
    std::stringstream list(item.metadata.count("fields") ? item.metadata.at("fields") : "");
    for (std::string field; std::getline(list, field, ',');)
        fields.push_back(field);
    return fields;
}

// ---- the writer ------------------------------------------------------------------

class Writer
{
public:
    Writer(const std::string& path, std::uint64_t seed)
        : m_random(seed)
        , m_vault(AppDatabase::open(path), fixedSealer())
    {
    }

    [[noreturn]] void runUntilKilled()
    {
        for (;;) {
            const auto roll = m_random() % 100;
            const std::optional<std::string> item = anOwnItem();
            if (roll < 20 || !item)
                create();
            else if (roll < 35)
                setSecret(*item);
            else if (roll < 60)
                rotate(*item);
            else if (roll < 68)
                m_vault.moveToTrash(*item);
            else if (roll < 76)
                m_vault.restore(*item);
            else if (roll < 82)
                m_vault.purge(*item);
            else if (roll < 96)
                import(BackupMode::merge);
            else
                import(BackupMode::replace);
        }
    }

private:
    std::optional<std::string> anOwnItem()
    {
        const auto ids = m_vault.database().dbQueue()->read([](Connection& db) {
            std::vector<std::string> found;
            Statement select = db.prepare("SELECT id FROM items WHERE title LIKE 'own %' ORDER BY id");
            while (select.step())
                found.push_back(select.text(0));
            return found;
        });
        if (ids.empty())
            return std::nullopt;
        return ids[m_random() % ids.size()];
    }

    std::string aFieldOf(const std::string& itemId)
    {
        const auto item = ItemRepository(m_vault.database().dbQueue()).fetch(itemId);
        const auto fields = item ? fieldsOf(*item) : std::vector<std::string>{"f0"};
        return fields[m_random() % fields.size()];
    }

    SecretBytes nextValue(const std::string& itemId, const std::string& field)
    {
        return SecretBytes::fromText(valueFor(itemId, field, m_counter++));
    }

    std::vector<std::string> someFields()
    {
        std::vector<std::string> fields{"f0"};
        for (int i = 1; i <= int(m_random() % 3); ++i)
            fields.push_back("f" + std::to_string(i));
        return fields;
    }

    void create()
    {
        const SecretItem item = itemWithFields(std::string(ownPrefix) + std::to_string(m_counter), someFields(),
                                               m_vault.now());
        SecretFields values;
        for (const std::string& field : fieldsOf(item))
            values.emplace(field, nextValue(item.id, field));
        m_vault.create(item, {"tag" + std::to_string(m_random() % 3)}, values);
    }

    void setSecret(const std::string& itemId)
    {
        const std::string field = aFieldOf(itemId);
        m_vault.setSecret(itemId, field, nextValue(itemId, field));
    }

    // Often past the history depth.
    void rotate(const std::string& itemId)
    {
        const std::string field = aFieldOf(itemId);
        for (auto times = 1 + m_random() % 4; times > 0; --times)
            m_vault.rotate(itemId, field, nextValue(itemId, field));
    }

    // A backup of new items, each with a full history on some field, all
    // under one batch name.
    void import(BackupMode mode)
    {
        BackupPayload payload;
        payload.exportedAt = m_vault.now();
        payload.projects = {{"P", "Imported", 0, "green"}};
        const std::string batch = newIdentifier(); // unique across writers
        for (std::size_t i = 0; i < itemsPerImport; ++i) {
            BackupPayload::Item entry;
            entry.item = itemWithFields(std::string(importPrefix) + batch + " " + std::to_string(i), someFields(),
                                        m_vault.now());
            entry.projectName = "Imported";
            entry.tags = {"imported"};
            for (const std::string& field : fieldsOf(entry.item))
                for (std::int64_t slot = 0; slot <= std::int64_t(m_random() % (SecretBlob::historyLimit + 1)); ++slot)
                    entry.secrets.push_back(
                        {field, slot, nextValue(entry.item.id, field), m_vault.now()});
            payload.items.push_back(std::move(entry));
        }
        VaultBackup::importBackup(quickBackupFile(payload.encode(), passphrase, itemsPerImport), passphrase, mode,
                                  m_vault);
    }

    std::mt19937_64 m_random;
    SecretVault m_vault;
    std::uint64_t m_counter = 0;
};

// ---- the checker -----------------------------------------------------------------

// Every rule a killed writer must not have broken; an empty list when the
// vault is whole.
std::vector<std::string> brokenRules(const std::string& path, std::mt19937_64& random)
{
    std::vector<std::string> broken;
    const auto fail = [&](std::string rule) { broken.push_back(std::move(rule)); };

    std::optional<AppDatabase> database;
    try {
        database = AppDatabase::open(path); // the application's own open path
    } catch (const std::exception& error) {
        return {std::string("AppDatabase::open failed: ") + error.what()};
    }
    SecretVault vault(*database, fixedSealer());
    database->dbQueue()->read([&](Connection& db) {
        {
            Statement check = db.prepare("PRAGMA integrity_check");
            while (check.step())
                if (check.text(0) != "ok")
                    fail("integrity_check: " + check.text(0));
        }
        {
            Statement check = db.prepare("PRAGMA foreign_key_check");
            if (check.step())
                fail("foreign_key_check: a row of " + check.text(0) + " refers to nothing");
        }
        {
            Statement orphans = db.prepare("SELECT COUNT(*) FROM secret_blobs WHERE item_id NOT IN (SELECT id FROM items)");
            orphans.step();
            if (orphans.int64(0) != 0)
                fail("sealed values without their item");
        }

        std::map<std::string, std::size_t> batches;
        std::vector<SecretBlob> currentValues;
        Statement items = db.prepare("SELECT * FROM items");
        while (items.step()) {
            const SecretItem item = readItem(items);
            if (item.title.starts_with(importPrefix)) {
                const std::string rest = item.title.substr(importPrefix.size());
                ++batches[rest.substr(0, rest.find(' '))];
            }
            // Each field of the item: slots 0...k, k within the history depth.
            std::map<std::string, std::set<std::int64_t>> slots;
            for (SecretBlob& blob : ItemRepository::blobs(db, item.id)) {
                slots[blob.field].insert(blob.slot);
                if (blob.slot == 0)
                    currentValues.push_back(std::move(blob));
            }
            const auto fields = fieldsOf(item);
            if (slots.size() != fields.size())
                fail(item.title + ": " + std::to_string(slots.size()) + " fields with values, "
                     + std::to_string(fields.size()) + " wanted");
            for (const std::string& field : fields) {
                const auto& held = slots[field];
                if (held.empty() || *held.begin() != 0 || *held.rbegin() != std::int64_t(held.size()) - 1
                    || *held.rbegin() > SecretBlob::historyLimit)
                    fail(item.title + ": field " + field + " holds slots that are not 0..k within the depth");
            }
        }
        for (const auto& [batch, count] : batches)
            if (count != itemsPerImport)
                fail("import " + batch + " is there in part: " + std::to_string(count) + " items");

        // A few values open, each to a value of its own item and field.
        std::shuffle(currentValues.begin(), currentValues.end(), random);
        for (std::size_t i = 0; i < std::min<std::size_t>(4, currentValues.size()); ++i) {
            const SecretBlob& blob = currentValues[i];
            const std::string value = vault.openBlob(blob).string();
            if (!value.starts_with("v|" + blob.itemId + "|" + blob.field + "|"))
                fail("a value sits in the wrong row");
        }
    });
    return broken;
}

std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class CrashConsistency : public testing::Test
{
protected:
    std::filesystem::path folder = [] {
        char name[] = "/tmp/quillvane-crash-XXXXXX";
        return std::filesystem::path(::mkdtemp(name));
    }();
    std::string path = (folder / "zem-secret.db").string();

    ~CrashConsistency() override { std::filesystem::remove_all(folder); }
};

TEST_F(CrashConsistency, AKillAtAnyMomentLeavesAWholeVault)
{
    const std::uint64_t kills = environmentNumber("QUILLVANE_CRASH_KILLS", 500);
    const std::uint64_t seed = environmentNumber("QUILLVANE_CRASH_SEED", std::random_device()());
    std::printf("%llu kills, seed %llu (QUILLVANE_CRASH_SEED)\n", (unsigned long long)kills,
                (unsigned long long)seed);
    std::mt19937_64 random(seed);

    std::uint64_t killedWhileWriting = 0;
    std::uint64_t killedInTransaction = 0;
    std::uint64_t breaks = 0;
    for (std::uint64_t kill = 1; kill <= kills; ++kill) {
        const std::uint64_t childSeed = random();
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            try {
                Writer(path, childSeed).runUntilKilled();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "the writer failed: %s\n", error.what());
            }
            ::_exit(3);
        }
        // Up to 120 ms: from before the file is opened to well into the work.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 120'000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself at kill " << kill << " (seed " << childSeed << ")";
        ++killedWhileWriting;
        // A journal left behind: the kill fell inside a write transaction,
        // which the next open rolls back.
        std::error_code error;
        if (std::filesystem::file_size(path + "-journal", error) > 0 && !error)
            ++killedInTransaction;

        const auto broken = brokenRules(path, random);
        breaks += broken.size();
        for (const std::string& rule : broken)
            ADD_FAILURE() << "after kill " << kill << " (writer seed " << childSeed << "): " << rule;
        if (!broken.empty())
            break;
    }
    const auto counts = AppDatabase::open(path).dbQueue()->read([](Connection& db) {
        Statement select = db.prepare("SELECT (SELECT COUNT(*) FROM items), (SELECT COUNT(*) FROM secret_blobs)");
        select.step();
        return std::pair(select.int64(0), select.int64(1));
    });
    std::printf("crash consistency: %llu kills (%llu inside a write transaction), %llu breaks; %lld items and "
                "%lld sealed values at the end\n",
                (unsigned long long)killedWhileWriting, (unsigned long long)killedInTransaction,
                (unsigned long long)breaks, (long long)counts.first, (long long)counts.second);
}

TEST_F(CrashConsistency, DamagedBackupsLeaveTheDatabaseFileByteForByte)
{
    std::vector<std::uint8_t> good;
    {
        SecretVault vault(AppDatabase::open(path), fixedSealer());
        TestClock clock;
        SecretVault source(AppDatabase::inMemory(), fixedSealer(), clock.clock());
        populate(source, clock);
        const BackupPayload payload = VaultBackup::snapshot(source);
        good = quickBackupFile(payload.encode(), passphrase, std::int64_t(payload.items.size()));
        VaultBackup::importBackup(good, passphrase, BackupMode::replace, vault);
    }

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> damaged;
    for (std::size_t at = 0; at < good.size(); at += good.size() / 7) {
        auto flipped = good;
        flipped[at] ^= 0x20;
        damaged.emplace_back("byte " + std::to_string(at) + " flipped", flipped);
    }
    for (const std::size_t keep : {std::size_t(0), std::size_t(3), good.size() / 2, good.size() - 1})
        damaged.emplace_back("cut to " + std::to_string(keep) + " bytes",
                             std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(keep)));
    damaged.emplace_back("a repeated item", [] {
        TestClock clock;
        SecretVault source(AppDatabase::inMemory(), fixedSealer(), clock.clock());
        populate(source, clock);
        BackupPayload payload = VaultBackup::snapshot(source);
        payload.items.back().item.id = payload.items.front().item.id;
        return quickBackupFile(payload.encode(), passphrase);
    }());

    const auto before = fileBytes(path);
    for (const auto& [damage, file] : damaged) {
        for (const std::string& tried : {std::string(passphrase), std::string("not the passphrase at all")}) {
            for (const BackupMode mode : {BackupMode::merge, BackupMode::replace}) {
                SCOPED_TRACE(damage + ", " + tried + (mode == BackupMode::merge ? ", merge" : ", replace"));
                {
                    SecretVault vault(AppDatabase::open(path), fixedSealer());
                    EXPECT_THROW(VaultBackup::importBackup(file, tried, mode, vault), BackupImportError);
                }
                EXPECT_TRUE(fileBytes(path) == before);
            }
        }
    }
    // The intact file still imports, and does change it.
    {
        SecretVault vault(AppDatabase::open(path), fixedSealer());
        VaultBackup::importBackup(good, passphrase, BackupMode::replace, vault);
    }
    EXPECT_FALSE(fileBytes(path) == before);
}

} // namespace
