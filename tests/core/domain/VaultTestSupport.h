#pragma once

#include "crypto/BackupCrypto.h"
#include "crypto/P256PrivateKey.h"
#include "crypto/SoftwareSealer.h"
#include "crypto/UserCancellation.h"
#include "data/AppDatabase.h"
#include "data/DatabaseQueue.h"
#include "data/ItemRepository.h"
#include "data/ProjectRepository.h"
#include "data/RowMapping.h"
#include "data/SettingsRepository.h"
#include "domain/SecretVault.h"
#include "models/Identifier.h"
#include "models/SecretItem.h"

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillvane::testing_support {

using namespace std::chrono;

// 2024-03-{day} at the given time, UTC.
inline Timestamp at(int day, int hour = 12, int minute = 0, int second = 0, int millis = 0)
{
    return Timestamp{sys_days{year{2024} / March / day} + hours{hour} + minutes{minute} + seconds{second}
                     + milliseconds{millis}};
}

inline Timestamp wholeSeconds(Timestamp t)
{
    return floor<seconds>(t);
}

// "Now" under the test's control; shared by copies of the clock.
class TestClock
{
public:
    explicit TestClock(Timestamp start = at(10, 9, 30, 15, 250))
        : m_now(std::make_shared<Now>(start))
    {
    }
    Clock clock() const
    {
        return [now = m_now] {
            std::lock_guard lock(now->mutex);
            return now->value;
        };
    }
    Timestamp now() const { return clock()(); }
    void set(Timestamp t)
    {
        std::lock_guard lock(m_now->mutex);
        m_now->value = t;
    }
    void advance(milliseconds step) { set(now() + step); }

private:
    struct Now
    {
        explicit Now(Timestamp t)
            : value(t)
        {
        }
        std::mutex mutex;
        Timestamp value;
    };
    std::shared_ptr<Now> m_now;
};

// What a dismissed presence prompt looks like to the vault.
class DismissedPrompt : public std::runtime_error, public UserCancellation
{
public:
    DismissedPrompt()
        : std::runtime_error("authentication cancelled")
    {
    }
};

// The software sealer, counting every call and failing on request.
class CountingSealer final : public SecretSealing
{
public:
    std::atomic<int> seals{0};
    std::atomic<int> opens{0};
    std::atomic<int> begins{0};
    std::atomic<int> ends{0};
    std::atomic<int> batches{0};        // begun
    std::atomic<int> openBatches{0};    // begun and not yet ended
    std::atomic<int> unbatchedCalls{0}; // seals and opens outside any batch
    // Fail the n-th seal or open, counted since the last resetCounts(); 0 = never.
    std::atomic<int> failSealAt{0};
    std::atomic<int> failOpenAt{0};
    // Those failures as a dismissed prompt rather than a plain error.
    std::atomic<bool> failByDismissal{false};
    // beginAuthenticationSession() as a dismissed prompt.
    std::atomic<bool> refuseAuthentication{false};

    SealedSecret seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> info) override
    {
        count();
        if (++seals == failSealAt)
            fail("sealing refused by the test");
        return m_inner.seal(plaintext, info);
    }
    SecretBytes open(const SealedSecret& sealed, std::span<const std::uint8_t> info) override
    {
        count();
        if (++opens == failOpenAt)
            fail("opening refused by the test");
        return m_inner.open(sealed, info);
    }
    void beginAuthenticationSession() override
    {
        ++begins;
        if (refuseAuthentication)
            throw DismissedPrompt();
    }
    void endAuthenticationSession() noexcept override { ++ends; }
    SealingBatch beginBatch() override
    {
        ++batches;
        ++openBatches;
        return SealingBatch(std::make_unique<Hold>(openBatches));
    }

    void resetCounts()
    {
        seals = opens = begins = ends = batches = unbatchedCalls = 0;
    }

private:
    struct Hold final : SealingBatch::Resource
    {
        explicit Hold(std::atomic<int>& open)
            : open(open)
        {
        }
        ~Hold() override { --open; }
        std::atomic<int>& open;
    };

    void count()
    {
        if (openBatches == 0)
            ++unbatchedCalls;
    }
    void fail(const char* message) const
    {
        if (failByDismissal)
            throw DismissedPrompt();
        throw std::runtime_error(message);
    }

    SoftwareSealer m_inner{P256PrivateKey::generate()};
};

// A vault over a fresh in-memory database and a counting sealer.
struct VaultFixture
{
    TestClock clock;
    AppDatabase database = AppDatabase::inMemory();
    std::shared_ptr<CountingSealer> sealer = std::make_shared<CountingSealer>();
    SecretVault vault{database, sealer, clock.clock()};
};

inline SecretItem makeItem(std::string title, SecretKind kind = SecretKind::apiKey, Timestamp created = at(1))
{
    SecretItem item;
    item.id = newIdentifier();
    item.kind = kind;
    item.title = std::move(title);
    item.createdAt = created;
    item.updatedAt = created;
    return item;
}

inline SecretFields secrets(const std::map<std::string, std::string>& values)
{
    SecretFields fields;
    for (const auto& [field, value] : values)
        fields.emplace(field, SecretBytes::fromText(value));
    return fields;
}

inline std::string revealText(SecretVault& vault, const std::string& itemId, const std::string& field,
                              std::int64_t slot)
{
    return vault.reveal(itemId, field, slot).string();
}

// Every row of every table, rowids and NULLs included, in a stable order:
// equal dumps mean the database did not change.
inline std::vector<std::string> dumpTables(const AppDatabase& database)
{
    return database.dbQueue()->read([](Connection& db) {
        std::vector<std::string> tables;
        {
            Statement list = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
            while (list.step())
                tables.push_back(list.text(0));
        }
        std::vector<std::string> rows;
        for (const std::string& table : tables) {
            Statement select = db.prepare("SELECT rowid, * FROM \"" + table + "\" ORDER BY rowid");
            while (select.step()) {
                std::string row = table + ":";
                for (int i = 0; i < select.columnCount(); ++i)
                    row += select.isNull(i) ? std::string("|NULL") : "|" + select.text(i);
                rows.push_back(std::move(row));
            }
        }
        return rows;
    });
}

inline std::int64_t countRows(const AppDatabase& database, const std::string& sql)
{
    return database.dbQueue()->read([&](Connection& db) {
        Statement count = db.prepare(sql);
        count.step();
        return count.int64(0);
    });
}

// One item as a reader sees it, with values opened and times cut to whole
// seconds (what a backup keeps).
struct ItemView
{
    struct Value
    {
        std::string field;
        std::int64_t slot;
        std::string plaintext;
        Timestamp createdAt;
        bool operator==(const Value&) const = default;
    };

    SecretItem item; // projectId replaced by the project's name, times cut
    std::vector<std::string> tags;
    std::vector<Value> values;
    bool operator==(const ItemView&) const = default;
};

struct VaultView
{
    std::map<std::string, ItemView> items; // by id
    std::vector<Project> projects;         // ids cleared: new ones on import
    std::vector<std::string> tags;
    bool operator==(const VaultView&) const = default;
};

inline std::optional<Timestamp> wholeSeconds(const std::optional<Timestamp>& t)
{
    return t ? std::optional(wholeSeconds(*t)) : std::nullopt;
}

inline VaultView viewOf(SecretVault& vault)
{
    const auto& queue = vault.database().dbQueue();
    VaultView view;
    std::map<std::string, std::string> projectNames;
    for (Project project : queue->read([](Connection& db) { return ProjectRepository::all(db); })) {
        projectNames[project.id] = project.name;
        project.id.clear();
        view.projects.push_back(project);
    }
    const std::vector<SecretItem> items = queue->read([](Connection& db) {
        std::vector<SecretItem> all;
        Statement select = db.prepare("SELECT * FROM items");
        while (select.step())
            all.push_back(readItem(select));
        return all;
    });
    ItemRepository repository(queue);
    for (SecretItem item : items) {
        ItemView entry;
        if (item.projectId)
            item.projectId = projectNames.at(*item.projectId);
        item.expiresAt = wholeSeconds(item.expiresAt);
        item.lastUsedAt = wholeSeconds(item.lastUsedAt);
        item.createdAt = wholeSeconds(item.createdAt);
        item.updatedAt = wholeSeconds(item.updatedAt);
        item.deletedAt = wholeSeconds(item.deletedAt);
        for (const Tag& tag : repository.tags(item.id))
            entry.tags.push_back(tag.name);
        for (const SecretBlob& blob : repository.blobs(item.id))
            entry.values.push_back(
                {blob.field, blob.slot, vault.openBlob(blob).string(), wholeSeconds(blob.createdAt)});
        entry.item = item;
        view.items.emplace(item.id, std::move(entry));
    }
    for (const Tag& tag : queue->read([](Connection& db) {
             std::vector<Tag> tags;
             Statement select = db.prepare("SELECT * FROM tags ORDER BY name");
             while (select.step())
                 tags.push_back(readTag(select));
             return tags;
         }))
        view.tags.push_back(tag.name);
    return view;
}

// A vault with something of everything a backup must carry: projects with
// and without a colour, tags, metadata, expiry, a favourite, a trashed item,
// an .env set, history slots, a Vietnamese title and times with
// milliseconds. Returns the item ids by title.
inline std::map<std::string, std::string> populate(SecretVault& vault, TestClock& clock)
{
    std::map<std::string, std::string> ids;
    const auto& queue = vault.database().dbQueue();
    ProjectRepository projects(queue);
    Project backend = projects.findOrCreate("Backend");
    backend.color = "blue";
    projects.update(backend);
    const Project frontend = projects.findOrCreate("Frontend");
    projects.findOrCreate("Empty project");

    SecretItem api = makeItem("Payments API", SecretKind::apiKey, at(2, 8, 0, 1, 125));
    api.projectId = backend.id;
    api.service = "Stripe";
    api.environment = DeploymentEnvironment::prod;
    api.url = "https://dashboard.example.com/keys";
    api.username = "acct_123";
    api.favorite = true;
    api.expiresAt = at(30, 0, 0, 0, 500);
    api.lastUsedAt = at(5, 10, 0, 0, 999);
    vault.create(api, {"prod", "infra"}, secrets({{"key", "sk_live_first"}, {"notes", "rotate quarterly"}}));
    clock.advance(seconds(2));
    vault.rotate(api.id, "key", SecretBytes::fromText("sk_live_second"));
    clock.advance(seconds(2));
    vault.rotate(api.id, "key", SecretBytes::fromText("sk_live_third"));
    ids[api.title] = api.id;

    SecretItem env = makeItem("Web env", SecretKind::envSet, at(3));
    env.projectId = frontend.id;
    env.environment = DeploymentEnvironment::staging;
    vault.create(env, {"web"},
                 secrets({{"env.API_URL", "https://staging.example.com"}, {"env.TOKEN", "tok=\"quoted\"\n"}}));
    ids[env.title] = env.id;

    SecretItem login = makeItem("Old login", SecretKind::login, at(4));
    login.username = "me@example.com";
    vault.create(login, {"prod"}, secrets({{"password", "hunter2"}}));
    clock.advance(seconds(1));
    vault.moveToTrash(login.id);
    ids[login.title] = login.id;

    SecretItem note = makeItem("Ghi chú bí mật", SecretKind::secureNote, at(5));
    vault.create(note, {}, secrets({{"body", "Mật khẩu: đúng 🔑"}}));
    ids[note.title] = note.id;

    SecretItem ssh = makeItem("Build host", SecretKind::sshKey, at(6));
    ssh.metadata = {{"host", "build.example.com"}, {"publicKey", "ssh-ed25519 AAAA"}};
    vault.create(ssh, {"infra"}, secrets({{"privateKey", "-----BEGIN OPENSSH PRIVATE KEY-----\n..."}}));
    ids[ssh.title] = ssh.id;

    SecretItem codes = makeItem("Empty codes", SecretKind::recoveryCodes, at(7));
    codes.setRecoveryCodeCount(0);
    vault.create(codes, {}, {});
    ids[codes.title] = codes.id;
    return ids;
}

// A backup file of `json` encrypted with few derivation rounds, so import
// tests do not spend most of their time in PBKDF2. Readers take the round
// count from the header.
inline std::vector<std::uint8_t> quickBackupFile(const SecretBytes& json, const std::string& passphrase,
                                                 std::int64_t itemCount = 1)
{
    BackupCrypto::Header header{std::string(BackupCrypto::format), BackupCrypto::version,
                                std::string(BackupCrypto::kdf), 1000,
                                std::vector<std::uint8_t>(BackupCrypto::saltLength, 7), at(10), itemCount};
    const std::array<std::uint8_t, BackupCrypto::nonceLength> nonce{1, 2, 3};
    return BackupCrypto::encrypt(json, passphrase, header, nonce);
}

} // namespace quillvane::testing_support
