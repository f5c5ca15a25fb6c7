#pragma once

#include "common/IntervalTimer.h"
#include "common/MonotonicClock.h"
#include "data/ItemRepository.h"
#include "data/SettingsRepository.h"
#include "domain/ExpiryMilestones.h"
#include "models/Timestamp.h"
#include "platform/DesktopNotifications.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quillvane {

class BackgroundTasks;
class SessionEvents;

// Posts a desktop notification when an item reaches an expiry reminder
// milestone (14, 7 and 1 days before, and on the day), once per item,
// expiry date and milestone, as recorded by marker keys in the settings.
// Checks at start(), every hour on the monotonic clock and after each wake.
// Works from plain metadata only: the vault may stay locked.
//
// Checks never overlap: one asked for while another is under way runs once
// when it has finished, so a reminder is never posted twice. The database
// work (the item list, the markers) runs on BackgroundTasks.
class ExpiryNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quillvane::DesktopNotifications::Authorization authorizationStatus READ authorizationStatus NOTIFY
                   authorizationStatusChanged)

public:
    using Authorization = DesktopNotifications::Authorization;
    using OpenItem = std::function<void(const QString& itemId)>;

    static constexpr std::chrono::hours checkInterval{1};

    // `notifications`, `sessionEvents` and `tasks` must outlive the notifier.
    ExpiryNotifier(ItemRepository items, SettingsRepository settings, DesktopNotifications& notifications,
                   SessionEvents& sessionEvents, BackgroundTasks& tasks, OpenItem onOpen,
                   Clock clock = systemClock(), MonotonicClock monotonic = bootClock(), QObject* parent = nullptr);
    ~ExpiryNotifier() override;

    // The first check now, then hourly and after each wake. Starting again
    // starts the hourly schedule over.
    void start();
    // Checks now, or right after the check under way. Never fails: what
    // goes wrong leaves the reminders due for a later check.
    void check();
    // Asks the desktop whether notifications can be shown.
    void refreshAuthorizationStatus();

    Authorization authorizationStatus() const noexcept { return m_authorizationStatus; }
    bool isChecking() const noexcept { return m_checking; }

    // The text of a reminder's notification.
    static QString body(std::int64_t daysLeft);

signals:
    void authorizationStatusChanged();
    void checkFinished();

private:
    using Reminders = std::deque<ExpiryMilestones::Reminder>;

    void askAuthorization(std::function<void()> then);
    void fetchDue(Timestamp now);
    void postNext();
    void mark(std::vector<std::string> markerKeys);
    void finishCheck();

    ItemRepository m_items;
    SettingsRepository m_settings;
    QPointer<DesktopNotifications> m_notifications;
    QPointer<SessionEvents> m_sessionEvents;
    BackgroundTasks& m_tasks;
    OpenItem m_onOpen;
    Clock m_clock;
    IntervalTimer m_hourly;
    QMetaObject::Connection m_wakeSubscription;
    Authorization m_authorizationStatus = Authorization::notDetermined;
    bool m_checking = false;
    bool m_checkAgain = false;
    Reminders m_pending; // of the check under way, in order
};

} // namespace quillvane
