#pragma once

#include "models/SymbolIcons.h"
#include "models/Timestamp.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quillvane {

class AppPreferences;
class BackupManager;
class ClipboardService;
class SymbolLabel;

// The line below the main window's columns: how long until the vault locks
// itself, how long until the clipboard is cleared, and a warning when no
// backup was made for a week. Redrawn every second while it is shown. The
// countdown is a display only: the idle monitor does the locking, polling
// every 15 seconds, so it can show 0:00 a little before the lock.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    // Seconds since the user's last input; none when the desktop cannot
    // tell (the countdown is then not shown).
    using IdleSeconds = std::function<std::optional<double>()>;

    StatusBar(AppPreferences& preferences, ClipboardService& clipboard, BackupManager& backup,
              IdleSeconds idleSeconds, Clock clock = systemClock(), QWidget* parent = nullptr);

    // Reads everything again; the one-second timer calls it.
    void refresh();

    // The texts shown now; empty when hidden.
    QString autoLockText() const;
    QString clipboardText() const;
    QString backupText() const;

    // "4:59": whole minutes and seconds.
    static QString minutesAndSeconds(qint64 seconds);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry
    {
        QWidget* box = nullptr;
        SymbolLabel* symbol = nullptr;
        QLabel* label = nullptr;
    };
    Entry addEntry(Symbol symbol);
    static void setEntry(Entry& entry, const QString& text);
    static QString textOf(const Entry& entry);

    AppPreferences& m_preferences;
    ClipboardService& m_clipboard;
    BackupManager& m_backup;
    IdleSeconds m_idleSeconds;
    Clock m_clock;
    QTimer m_ticks;
    Entry m_autoLock;
    Entry m_clipboardEntry;
    Entry m_backupEntry;
};

} // namespace quillvane
