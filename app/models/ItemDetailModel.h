#pragma once

#include "common/MonotonicClock.h"
#include "data/ObservationHandle.h"
#include "models/RevealKey.h"
#include "models/SecretBytes.h"
#include "models/SecretItem.h"
#include "models/Tag.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QTimer;

namespace quillvane {

class BackgroundTasks;
class DatabaseQueue;
class SecretVault;

// What the detail pane shows: one item with its tags, which secret fields it
// has and how many earlier values each keeps, and the values revealed right
// now, each hidden again by its own countdown. The only holder of revealed
// plaintext in the application.
//
// The shown item is observed in the database (item, tags and sealed rows in
// one read transaction), so edits, rotations and tag changes elsewhere
// refresh it; revealed values survive such refreshes. Reveals run on the
// worker (they may wait on the presence prompt); a reveal that comes back
// after the item changed or hideAll() (the vault locked) is wiped unseen.
// Countdowns run to a deadline on the monotonic clock, so a suspend or a
// busy main thread never lengthens a reveal.
//
// Main thread only.
class ItemDetailModel : public QObject
{
    Q_OBJECT

public:
    // `revealSeconds` is asked at each reveal for its countdown's length.
    ItemDetailModel(SecretVault& vault, std::shared_ptr<DatabaseQueue> dbQueue, BackgroundTasks& tasks,
                    std::function<int()> revealSeconds, MonotonicClock clock = bootClock(),
                    QObject* parent = nullptr);
    ~ItemDetailModel() override;

    // None when nothing is selected or the shown item no longer exists.
    const std::optional<SecretItem>& item() const { return m_item; }
    // By name, ASCII case ignored.
    const std::vector<Tag>& tags() const { return m_tags; }
    // Field key -> number of earlier values kept (slots 1 and up); fields
    // without earlier values have no entry.
    const std::map<std::string, int>& historyCounts() const { return m_historyCounts; }
    // Fields with at least one sealed value: the kind's template order, then
    // the others (environment variables) sorted by key.
    const std::vector<std::string>& secretFields() const { return m_secretFields; }

    // Switches to that item, or to none. Hides every revealed value first.
    void show(const std::optional<std::string>& itemId);

    bool isRevealed(const std::string& field, std::int64_t slot) const;
    // The revealed value as text, built anew at each call; none when hidden.
    // The caller shows it and drops it: nothing else may keep it.
    std::optional<QString> revealedValue(const std::string& field, std::int64_t slot) const;
    // Seconds left before the value is hidden; none when it is not revealed.
    std::optional<int> revealCountdown(const std::string& field, std::int64_t slot) const;
    // A reveal of this key is waiting for the vault (and perhaps for the
    // user at the prompt); a second one is not started meanwhile.
    bool isRevealPending(const std::string& field, std::int64_t slot) const;

    // Hides the value when revealed; otherwise reveals it on the worker and
    // starts its countdown. Does nothing without an item or while the same
    // reveal is pending. A failure leaves everything as it was and is told
    // through revealFailed(), except a user cancellation, which is silent.
    void toggleReveal(const std::string& field, std::int64_t slot);
    // Hides one value at once and wipes its bytes.
    void hide(const RevealKey& key);
    // Hides every value and drops the reveals still in flight; the vault's
    // lock calls it.
    void hideAll();

    // One step of every countdown by the clock; the timers call it, tests
    // call it directly after moving their clock.
    void tickCountdowns();

signals:
    void itemChanged();
    void tagsChanged();
    void historyCountsChanged();
    void secretFieldsChanged();
    // The set of revealed values changed (one was revealed or hidden).
    void revealedChanged();
    void revealCountdownChanged();
    void revealPendingChanged();
    void revealFailed(const QString& message);

private:
    struct Snapshot;
    struct Countdown
    {
        std::chrono::milliseconds deadline{};
        int seconds = 0;
        QTimer* timer = nullptr; // a child of the model
    };

    void apply(Snapshot snapshot);
    void applySealedRows(const std::vector<RevealKey>& rows, std::optional<SecretKind> kind);
    void finishReveal(std::uint64_t generation, const RevealKey& key, SecretBytes value);
    void tick(const RevealKey& key);
    // Stops the key's timer and lets it go (it may be the one ticking now).
    bool dropCountdown(const RevealKey& key);

    SecretVault& m_vault;
    std::shared_ptr<DatabaseQueue> m_dbQueue;
    BackgroundTasks& m_tasks;
    std::function<int()> m_revealSeconds;
    MonotonicClock m_clock;

    std::optional<SecretItem> m_item;
    std::vector<Tag> m_tags;
    std::map<std::string, int> m_historyCounts;
    std::vector<std::string> m_secretFields;

    std::map<RevealKey, SecretBytes> m_revealed;
    std::map<RevealKey, Countdown> m_countdowns;
    std::set<RevealKey> m_pending;
    // Bumped by hideAll() (and so by show()): reveals started before it are
    // dropped when they come back.
    std::uint64_t m_generation = 0;
    ObservationHandle m_observation;
};

} // namespace quillvane
