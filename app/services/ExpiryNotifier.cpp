/*
 * Runs each check as a chain of asynchronous steps on the main thread. It asks for authorization,
 * fetches the due reminders on a background task, asks again, then posts the reminders one at a
 * time. After each posted one, its markers are written in the background before the next is
 * posted. m_checking stays set through the whole chain. finishCheck, reached from every exit,
 * clears the flag and runs one more check if any was asked for meanwhile.
 */
#include "services/ExpiryNotifier.h"

#include "common/AssignIfChanged.h"
#include "common/BackgroundTasks.h"
#include "data/ItemQuery.h"
#include "platform/SessionEvents.h"

#include <vector>

namespace quillvane {

ExpiryNotifier::ExpiryNotifier(ItemRepository items, SettingsRepository settings,
                               DesktopNotifications& notifications, SessionEvents& sessionEvents,
                               BackgroundTasks& tasks, OpenItem onOpen, Clock clock, MonotonicClock monotonic,
                               QObject* parent)
    : QObject(parent)
    , m_items(std::move(items))
    , m_settings(std::move(settings))
    , m_notifications(&notifications)
    , m_sessionEvents(&sessionEvents)
    , m_tasks(tasks)
    , m_onOpen(std::move(onOpen))
    , m_clock(std::move(clock))
    , m_hourly(checkInterval, std::move(monotonic), this)
{
    // Hourly ticks, start() and wakes all enter through check, so overlapping requests collapse
    // into one.
    connect(&m_hourly, &IntervalTimer::tick, this, &ExpiryNotifier::check);
    // A click opens the item even when it has been deleted since: the
    // window shows what is left.
    connect(&notifications, &DesktopNotifications::activated, this, [this](const QString& itemId) {
        if (m_onOpen) {
            m_onOpen(itemId);
        }
    });
}

ExpiryNotifier::~ExpiryNotifier() = default;

void ExpiryNotifier::start()
{
    m_hourly.start();
    // Subscribed only once, so a second start restarts the timer without connecting didWake twice.
    if (!m_wakeSubscription && m_sessionEvents) {
        m_wakeSubscription = connect(m_sessionEvents, &SessionEvents::didWake, this, &ExpiryNotifier::check);
    }
    check();
}

QString ExpiryNotifier::body(std::int64_t daysLeft)
{
    // Zero or negative days, such as an item already past its date, reads as today.
    if (daysLeft <= 0) {
        return tr("Expires today. Rotate it in Quillvane.");
    }
    if (daysLeft == 1) {
        return tr("Expires tomorrow.");
    }
    // %n with the count selects the translation's plural form, e.g. 7 gives the seven-day wording.
    return tr("Expires in %n days.", nullptr, static_cast<int>(daysLeft));
}

void ExpiryNotifier::refreshAuthorizationStatus()
{
    askAuthorization({});
}

void ExpiryNotifier::askAuthorization(std::function<void()> then)
{
    // With the notifications object gone, the status reads as denied at once and the chain still
    // continues. The second ask then stops it, so the check still reaches finishCheck.
    if (!m_notifications) {
        assignIfChanged(m_authorizationStatus, Authorization::denied, this,
                        &ExpiryNotifier::authorizationStatusChanged);
        if (then) {
            then();
        }
        return;
    }
    m_notifications->queryAuthorization(this, [this, then = std::move(then)](Authorization status) {
        assignIfChanged(m_authorizationStatus, status, this, &ExpiryNotifier::authorizationStatusChanged);
        if (then) {
            then();
        }
    });
}

void ExpiryNotifier::check()
{
    // Only a flag is kept, so any number of requests during a check lead to a single follow-up
    // run.
    if (m_checking) {
        m_checkAgain = true;
        return;
    }
    m_checking = true;
    // The time is taken once, so the fetch and the milestone arithmetic use the same moment.
    const Timestamp now = m_clock();
    askAuthorization([this, now] { fetchDue(now); });
}

void ExpiryNotifier::fetchDue(Timestamp now)
{
    m_tasks.run(
        this,
        [items = m_items, settings = m_settings, now] {
            // Only what the farthest milestone can reach, not the whole vault.
            ItemQuery query;
            // This takes the first milestone as the farthest one (14 days) and limits the query to
            // what it can reach.
            query.scope = ItemQuery::Scope::expiring(ExpiryMilestones::milestones.front());
            query.sort = ItemQuery::Sort::expires;
            const std::vector<SecretItem> all = items.fetch(query, now);
            return ExpiryMilestones::due(all, now, [&settings](const std::string& markerKey) {
                // An unreadable marker counts as absent: better a second
                // reminder than none.
                try {
                    return settings.get(markerKey).has_value();
                } catch (...) {
                    return false;
                }
            });
        },
        [this](Outcome<std::vector<ExpiryMilestones::Reminder>> due) {
            // A failed fetch and an empty result both end the check without posting; after a
            // failure the reminders stay due for a later check.
            if (!due.succeeded() || due.value().empty()) {
                finishCheck();
                return;
            }
            m_pending.assign(std::make_move_iterator(due.value().begin()), std::make_move_iterator(due.value().end()));
            // Time has passed since the first answer; ask again before posting.
            askAuthorization([this] {
                if (m_authorizationStatus != Authorization::authorized) {
                    // Nothing posted, nothing marked: still due next time.
                    m_pending.clear();
                    finishCheck();
                    return;
                }
                postNext();
            });
        });
}

void ExpiryNotifier::postNext()
{
    // This is also the normal end of the chain after the last reminder. If the notifications
    // object has gone mid-chain, the rest are dropped unmarked and stay due.
    if (m_pending.empty() || !m_notifications) {
        m_pending.clear();
        finishCheck();
        return;
    }
    // Popped before notify, so the callback's next postNext moves on to the following reminder.
    ExpiryMilestones::Reminder reminder = std::move(m_pending.front());
    m_pending.pop_front();
    const QString title = QString::fromStdString(reminder.item.title);
    const QString itemId = QString::fromStdString(reminder.item.id);
    m_notifications->notify(title, body(reminder.daysLeft), itemId, this,
                            [this, markers = ExpiryMilestones::markerKeysToSet(reminder)](bool posted) {
                                if (posted) {
                                    mark(markers);
                                } else {
                                    postNext(); // unmarked: due again next time
                                }
                            });
}

void ExpiryNotifier::mark(std::vector<std::string> markerKeys)
{
    // The next reminder waits for the markers, so a check that follows
    // this one finds them.
    m_tasks.run(
        this,
        [settings = m_settings, markerKeys = std::move(markerKeys)]() mutable {
            for (const std::string& key : markerKeys) {
                // Each on its own: one failed write keeps none of the others back.
                try {
                    settings.set(key, std::string("1"));
                } catch (...) {
                }
            }
        },
        [this](Outcome<void>) { postNext(); });
}

void ExpiryNotifier::finishCheck()
{
    // Cleared before the re-check, so the call to check below starts a new check instead of only
    // setting m_checkAgain again.
    m_checking = false;
    emit checkFinished();
    if (m_checkAgain) {
        m_checkAgain = false;
        check();
    }
}

} // namespace quillvane
