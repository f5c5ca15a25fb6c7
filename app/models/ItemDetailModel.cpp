/*
 * Drives the detail pane's state. show() cancels the previous database observation and starts a
 * new one that reads the item, its tags and its sealed rows together. apply() turns each delivery
 * into the item, the tags, per-field history counts and an ordered list of secret fields.
 * toggleReveal() runs the vault reveal on the background tasks; when the outcome comes back,
 * finishReveal() stores the bytes and arms one single-shot timer per key. tick() rearms that timer
 * against a monotonic deadline until it hides the value, and hideAll() bumps m_generation so any
 * reveal still in flight is dropped on return.
 */
#include "models/ItemDetailModel.h"

#include "common/AssignIfChanged.h"
#include "common/BackgroundTasks.h"
#include "common/SecretText.h"
#include "crypto/UserCancellation.h"
#include "data/ItemRepository.h"
#include "domain/SecretVault.h"
#include "models/ErrorDescription.h"
#include "models/KindTemplate.h"
#include "services/MainThreadScheduler.h"

#include <QTimer>

#include <algorithm>

namespace quillvane {

using namespace std::chrono_literals;

// One delivery of the observation, read in one transaction.
struct ItemDetailModel::Snapshot
{
    std::optional<SecretItem> item;
    std::vector<Tag> tags;
    std::vector<RevealKey> sealedRows; // field and slot of every sealed value
};

ItemDetailModel::ItemDetailModel(SecretVault& vault, std::shared_ptr<DatabaseQueue> dbQueue, BackgroundTasks& tasks,
                                 std::function<int()> revealSeconds, MonotonicClock clock, QObject* parent)
    : QObject(parent)
    , m_vault(vault)
    , m_dbQueue(std::move(dbQueue))
    , m_tasks(tasks)
    , m_revealSeconds(std::move(revealSeconds))
    , m_clock(std::move(clock))
{
}

ItemDetailModel::~ItemDetailModel() = default;

void ItemDetailModel::show(const std::optional<std::string>& itemId)
{
    // This runs first: bumping the generation here makes any reveal of the previous item land
    // unseen, and no plaintext of that item outlives the switch.
    hideAll();
    // Cancelling before starting the next observation keeps a late delivery for the previous item
    // from overwriting the new one.
    m_observation.cancel();
    if (!itemId) {
        // Tags and fields keep their last contents; nothing shows them
        // without an item.
        assignIfChanged(m_item, std::nullopt, this, &ItemDetailModel::itemChanged);
        return;
    }
    // The id is captured by copy because the reader runs later on the database queue, after the
    // caller's optional may be gone.
    const Observation<Snapshot> observation([id = *itemId](Connection& db) {
        Snapshot snapshot;
        snapshot.item = ItemRepository::fetch(db, id);
        snapshot.tags = ItemRepository::tags(db, id);
        // Only field and slot leave the database queue; the sealed bytes themselves are never put
        // in the snapshot.
        for (const SecretBlob& blob : ItemRepository::blobs(db, id)) {
            snapshot.sealedRows.push_back({blob.field, blob.slot});
        }
        return snapshot;
    });
    try {
        // A failed fetch ends the observation quietly: the pane keeps its
        // last state.
        m_observation = observation.start(m_dbQueue, mainThreadScheduler(this),
                                          [this](Snapshot snapshot) { apply(std::move(snapshot)); });
    } catch (const std::exception&) {
    }
}

void ItemDetailModel::apply(Snapshot snapshot)
{
    // The kind is read before the item is moved out, because snapshot.item must not be relied on
    // after the move.
    std::optional<SecretKind> kind;
    if (snapshot.item) {
        kind = snapshot.item->kind;
    }
    assignIfChanged(m_item, std::move(snapshot.item), this, &ItemDetailModel::itemChanged);
    assignIfChanged(m_tags, std::move(snapshot.tags), this, &ItemDetailModel::tagsChanged);
    // For example, rows (password,0), (password,1), (password,2) and (token,0) give history
    // {password: 2}, and present holds password and token.
    applySealedRows(snapshot.sealedRows, kind);
}

void ItemDetailModel::applySealedRows(const std::vector<RevealKey>& rows, std::optional<SecretKind> kind)
{
    std::map<std::string, int> history;
    std::set<std::string> present;
    for (const RevealKey& row : rows) {
        // Slot 0 is the current value, so only slots 1 and up count as earlier values; every field
        // still lands in present.
        if (row.slot >= 1) {
            ++history[row.field];
        }
        present.insert(row.field);
    }
    std::vector<std::string> fields;
    if (kind) {
        for (const FieldSpec& spec : KindTemplate::of(*kind).secretFields()) {
            const std::string key(spec.key);
            // Erasing from present both tests membership and keeps the field from being appended
            // again below. Template fields with no sealed row are skipped.
            if (present.erase(key) > 0) {
                fields.push_back(key);
            }
        }
    }
    // The rest in plain code-point order (std::set of UTF-8 keeps it).
    fields.insert(fields.end(), present.begin(), present.end());
    assignIfChanged(m_historyCounts, std::move(history), this, &ItemDetailModel::historyCountsChanged);
    assignIfChanged(m_secretFields, std::move(fields), this, &ItemDetailModel::secretFieldsChanged);
}

bool ItemDetailModel::isRevealed(const std::string& field, std::int64_t slot) const
{
    return m_revealed.contains({field, slot});
}

std::optional<QString> ItemDetailModel::revealedValue(const std::string& field, std::int64_t slot) const
{
    const auto it = m_revealed.find({field, slot});
    if (it == m_revealed.end()) {
        return std::nullopt;
    }
    return toSecretText(it->second);
}

std::optional<int> ItemDetailModel::revealCountdown(const std::string& field, std::int64_t slot) const
{
    const auto it = m_countdowns.find({field, slot});
    if (it == m_countdowns.end()) {
        return std::nullopt;
    }
    return it->second.seconds;
}

bool ItemDetailModel::isRevealPending(const std::string& field, std::int64_t slot) const
{
    return m_pending.contains({field, slot});
}

void ItemDetailModel::toggleReveal(const std::string& field, std::int64_t slot)
{
    RevealKey key{field, slot};
    // A revealed value hides even when no item is shown, so hiding never depends on the
    // observation.
    if (m_revealed.contains(key)) {
        hide(key);
        return;
    }
    // Without an item there is no id to reveal from; a pending duplicate is ignored rather than
    // queued.
    if (!m_item || m_pending.contains(key)) {
        return;
    }
    m_pending.insert(key);
    emit revealPendingChanged();
    // The work lambda reads no model fields: it holds the vault pointer and copies of the id and
    // key. The completion holds the generation current at the start.
    m_tasks.run(
        this, [vault = &m_vault, itemId = m_item->id, key] { return vault->reveal(itemId, key.field, key.slot); },
        [this, generation = m_generation, key](Outcome<SecretBytes> outcome) {
            if (generation != m_generation) {
                // Superseded by another item or the lock: the bytes go
                // with the outcome, unseen.
                return;
            }
            // The pending mark is cleared before the outcome is examined, so after a failure the
            // same key can be tried again.
            if (m_pending.erase(key) > 0) {
                emit revealPendingChanged();
            }
            if (!outcome.succeeded()) {
                if (!isUserCancellation(outcome.error())) {
                    emit revealFailed(describeError(outcome.error()));
                }
                return;
            }
            // finishReveal checks m_item again because an observation delivery can clear the item
            // (it was deleted) without bumping the generation.
            finishReveal(generation, key, outcome.takeValue());
        });
}

void ItemDetailModel::finishReveal(std::uint64_t generation, const RevealKey& key, SecretBytes value)
{
    if (generation != m_generation || !m_item) {
        return;
    }
    // A negative setting is clamped to 0, which takes the immediate-hide path below.
    const int seconds = std::max(m_revealSeconds(), 0);
    m_revealed.insert_or_assign(key, std::move(value));

    // The entry is created on first use; an existing entry keeps its timer and only gets a new
    // deadline and count.
    Countdown& countdown = m_countdowns[key];
    // For example, with the clock at 10 000 ms and 30 seconds, the deadline is 40 000 ms.
    countdown.deadline = m_clock() + std::chrono::seconds(seconds);
    countdown.seconds = seconds;
    if (!countdown.timer) {
        countdown.timer = new QTimer(this);
        countdown.timer->setSingleShot(true);
        countdown.timer->setTimerType(Qt::PreciseTimer);
        // The connection uses this as context and a copy of the key, so the slot cannot outlive
        // the model or refer to a dropped key.
        connect(countdown.timer, &QTimer::timeout, this, [this, key] { tick(key); });
    }
    // With nothing to count, the first tick hides it without waiting.
    countdown.timer->start(seconds > 0 ? 1s : 0s);
    emit revealedChanged();
    emit revealCountdownChanged();
}

void ItemDetailModel::tick(const RevealKey& key)
{
    const auto it = m_countdowns.find(key);
    if (it == m_countdowns.end()) {
        return;
    }
    Countdown& countdown = it->second;
    const std::chrono::milliseconds left = countdown.deadline - m_clock();
    if (left <= 0ms) {
        hide(key);
        return;
    }
    // Rounded up: the number drops when a whole second has passed, and
    // the next tick comes exactly then.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(left);
    assignIfChanged(countdown.seconds, int(seconds.count()), this, &ItemDetailModel::revealCountdownChanged);
    countdown.timer->start(left - (seconds - 1s));
}

void ItemDetailModel::tickCountdowns()
{
    // Keys are copied first because tick() may hide a key, and hiding erases from m_countdowns
    // while it is being walked.
    std::vector<RevealKey> keys;
    for (const auto& entry : m_countdowns) {
        keys.push_back(entry.first);
    }
    for (const RevealKey& key : keys) {
        tick(key);
    }
}

bool ItemDetailModel::dropCountdown(const RevealKey& key)
{
    const auto it = m_countdowns.find(key);
    if (it == m_countdowns.end()) {
        return false;
    }
    it->second.timer->stop();
    // deleteLater defers destruction to the event loop, so a timer whose own timeout led here is
    // not destroyed inside its signal.
    it->second.timer->deleteLater();
    m_countdowns.erase(it);
    return true;
}

void ItemDetailModel::hide(const RevealKey& key)
{
    // Both containers are updated before any signal, so listeners never see a value without its
    // countdown or the reverse.
    const bool counted = dropCountdown(key);
    // Erasing releases the SecretBytes, which wipes them.
    const bool revealed = m_revealed.erase(key) > 0;
    if (revealed) {
        emit revealedChanged();
    }
    if (counted) {
        emit revealCountdownChanged();
    }
}

void ItemDetailModel::hideAll()
{
    // The bump comes first, so even with nothing revealed, every reveal already started is
    // discarded when it returns.
    ++m_generation;
    if (!m_pending.empty()) {
        m_pending.clear();
        emit revealPendingChanged();
    }
    // The flags are taken before the containers are emptied, so signals fire only when something
    // was actually there.
    const bool anyRevealed = !m_revealed.empty();
    const bool anyCounted = !m_countdowns.empty();
    while (!m_countdowns.empty()) {
        // The key is copied out because dropCountdown erases the entry that begin() points at.
        const RevealKey key = m_countdowns.begin()->first;
        dropCountdown(key);
    }
    m_revealed.clear();
    if (anyRevealed) {
        emit revealedChanged();
    }
    if (anyCounted) {
        emit revealCountdownChanged();
    }
}

} // namespace quillvane
