#pragma once

#include "data/SettingsRepository.h"
#include "domain/AutoLockPolicy.h"
#include "domain/ExpiryPolicy.h"

#include <QObject>

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace quillvane {

// The user's preferences that travel with the vault: kept in its `settings`
// table, loaded once at construction and written through on every
// assignment. Unreadable, malformed or disallowed stored values fall back to
// the defaults silently, and write failures are ignored (the new value
// stands in memory for the rest of the run).
//
// Services never keep these numbers: the composition root hands them small
// callbacks that read the current value whenever they need it.
// Main thread only.
class AppPreferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quillvane::AutoLockPolicy autoLock READ autoLock WRITE setAutoLock NOTIFY autoLockChanged)
    Q_PROPERTY(quillvane::ExpiryPolicy expiry READ expiry WRITE setExpiry NOTIFY expiryChanged)
    Q_PROPERTY(int clipboardSeconds READ clipboardSeconds WRITE setClipboardSeconds NOTIFY clipboardSecondsChanged)
    Q_PROPERTY(int revealSeconds READ revealSeconds WRITE setRevealSeconds NOTIFY revealSecondsChanged)
    Q_PROPERTY(int authReuseSeconds READ authReuseSeconds WRITE setAuthReuseSeconds NOTIFY authReuseSecondsChanged)

public:
    static constexpr std::string_view clipboardSecondsKey = "clipboard.clearSeconds";
    static constexpr std::string_view revealSecondsKey = "reveal.hideSeconds";
    static constexpr std::string_view authReuseSecondsKey = "auth.reuseSeconds";

    // The only values read back from storage, in the order they are offered.
    static constexpr std::array<int, 5> clipboardSecondsChoices{15, 30, 45, 60, 120};
    static constexpr std::array<int, 3> revealSecondsChoices{15, 30, 60};
    // 0: every reveal asks.
    static constexpr std::array<int, 5> authReuseSecondsChoices{0, 10, 30, 60, 300};

    static constexpr int defaultClipboardSeconds = 45;
    static constexpr int defaultRevealSeconds = 30;
    static constexpr int defaultAuthReuseSeconds = 30;

    // Loads every preference; never fails.
    explicit AppPreferences(SettingsRepository settings, QObject* parent = nullptr);

    const AutoLockPolicy& autoLock() const { return m_autoLock; }
    const ExpiryPolicy& expiry() const { return m_expiry; }
    int clipboardSeconds() const { return m_clipboardSeconds; }
    int revealSeconds() const { return m_revealSeconds; }
    int authReuseSeconds() const { return m_authReuseSeconds; }

    // Each assignment writes its keys, also when the value is unchanged; the
    // change signal fires only when it differs.
    void setAutoLock(const AutoLockPolicy& policy);
    void setExpiry(const ExpiryPolicy& policy);
    void setClipboardSeconds(int seconds);
    void setRevealSeconds(int seconds);
    // Also calls the reuse callback, even with an unchanged value, so the
    // sealer is told again.
    void setAuthReuseSeconds(int seconds);

    // Told every assigned reuse time (the composition root forwards it to
    // the TPM sealer). Set once.
    void setOnAuthReuseChanged(std::function<void(int seconds)> callback);

signals:
    void autoLockChanged();
    void expiryChanged();
    void clipboardSecondsChanged();
    void revealSecondsChanged();
    void authReuseSecondsChanged();

private:
    // The stored number under `key` when it reads as a strict integer that
    // is one of `allowed`; otherwise `fallback`. Nothing is written back.
    int read(std::string_view key, std::span<const int> allowed, int fallback) const;
    void write(std::string_view key, int seconds);

    SettingsRepository m_settings;
    AutoLockPolicy m_autoLock;
    ExpiryPolicy m_expiry;
    int m_clipboardSeconds = defaultClipboardSeconds;
    int m_revealSeconds = defaultRevealSeconds;
    int m_authReuseSeconds = defaultAuthReuseSeconds;
    std::function<void(int)> m_onAuthReuseChanged;
};

} // namespace quillvane

Q_DECLARE_METATYPE(quillvane::AutoLockPolicy)
Q_DECLARE_METATYPE(quillvane::ExpiryPolicy)
