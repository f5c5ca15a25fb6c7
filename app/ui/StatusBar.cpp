/*
 * Builds a bar of three entries, each a symbol and a label in a box that is hidden while its text
 * is empty, and fills them from the preferences, the clipboard service, the backup manager and an
 * injected idle-time reader and clock. refresh is the single place the texts are worked out; it
 * runs every second while the bar is shown, on each change signal of the three services and on a
 * change of language. The one-second timer starts on show and stops on hide, and the text getters
 * read the labels back, so they report what is on screen.
 */
#include "ui/StatusBar.h"

#include "models/NamedColor.h"
#include "services/BackupManager.h"
#include "services/ClipboardService.h"
#include "shell/AppPreferences.h"
#include "ui/Retranslation.h"
#include "ui/SymbolLabel.h"
#include "ui/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillvane {

namespace {

constexpr int symbolSize = 12;
// A backup this many days old or older is worth a warning.
constexpr qint64 backupWarningDays = 7;

} // namespace

StatusBar::StatusBar(AppPreferences& preferences, ClipboardService& clipboard, BackupManager& backup,
                     IdleSeconds idleSeconds, Clock clock, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_clipboard(clipboard)
    , m_backup(backup)
    , m_idleSeconds(std::move(idleSeconds))
    , m_clock(std::move(clock))
{
    setFont(scaledFont(font(), 0.9));
    setForegroundRole(QPalette::PlaceholderText);
    // The background is drawn by paintEvent, not by the style.
    setAttribute(Qt::WA_StyledBackground, false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 5, 12, 5);
    layout->setSpacing(16);
    m_autoLock = addEntry(Symbol::lock);
    m_clipboardEntry = addEntry(Symbol::docOnClipboard);
    // The stretch pushes the backup warning to the right end, leaving auto-lock and clipboard on
    // the left.
    layout->addStretch(1);
    m_backupEntry = addEntry(Symbol::exclamationmarkTriangle);
    m_backupEntry.symbol->setColor(color(NamedColor::orange, palette()));
    setTextTone(m_backupEntry.label, NamedColor::orange);

    m_ticks.setInterval(1000);
    connect(&m_ticks, &QTimer::timeout, this, &StatusBar::refresh);
    connect(&m_clipboard, &ClipboardService::remainingSecondsChanged, this, &StatusBar::refresh);
    connect(&m_preferences, &AppPreferences::autoLockChanged, this, &StatusBar::refresh);
    connect(&m_backup, &BackupManager::lastBackupAtChanged, this, &StatusBar::refresh);
    retranslate(this, [this] { refresh(); });
}

StatusBar::Entry StatusBar::addEntry(Symbol symbol)
{
    Entry entry;
    entry.box = new QWidget(this);
    entry.symbol = new SymbolLabel(symbol, symbolSize, entry.box);
    entry.label = new QLabel(entry.box);
    entry.label->setForegroundRole(QPalette::PlaceholderText);
    auto* row = new QHBoxLayout(entry.box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(entry.symbol);
    row->addWidget(entry.label);
    layout()->addWidget(entry.box);
    entry.box->hide();
    return entry;
}

void StatusBar::setEntry(Entry& entry, const QString& text)
{
    // Setting only on change keeps the label and accessible name from being rewritten every second
    // with the same text.
    if (entry.label->text() != text) {
        entry.label->setText(text);
        entry.box->setAccessibleName(text);
    }
    // An empty text is the only way an entry is hidden.
    entry.box->setVisible(!text.isEmpty());
}

QString StatusBar::textOf(const Entry& entry)
{
    // Only the box's own hidden flag counts, so the texts can be read while the bar itself is not
    // shown.
    return entry.box->isHidden() ? QString() : entry.label->text();
}

QString StatusBar::minutesAndSeconds(qint64 seconds)
{
    // 299 seconds gives 4 and 59, padded to two digits: "4:59"; 65 gives "1:05". Minutes are not
    // capped, so 3600 gives "60:00".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void StatusBar::refresh()
{
    QString autoLock;
    const auto timeout = AutoLockPolicy::rawValue(m_preferences.autoLock().idleTimeout);
    // A timeout of zero or less means auto-lock is off, and the entry stays hidden.
    if (timeout > 0) {
        if (const auto idle = m_idleSeconds ? m_idleSeconds() : std::nullopt) {
            // Idle time is clamped at zero and rounded down, the remainder at zero: a 300 s
            // timeout with 0.7 s idle leaves 300, "5:00"; with 301.2 s idle it is 0, "0:00".
            const qint64 remaining = std::max<qint64>(0, timeout - qint64(std::floor(std::max(0.0, *idle))));
            autoLock = tr("Auto-lock in %1").arg(minutesAndSeconds(remaining));
        }
    }
    setEntry(m_autoLock, autoLock);

    setEntry(m_clipboardEntry, m_clipboard.isCountingDown()
                               ? tr("Clipboard clears in %1s").arg(m_clipboard.remainingSeconds())
                               : QString());

    QString backup;
    // No backup at all always warns; otherwise the age must reach seven days, and an age that
    // cannot be worked out shows nothing.
    if (!m_backup.lastBackupAt()) {
        backup = tr("No backup yet");
    } else if (const auto days = m_backup.daysSinceLastBackup(m_clock()); days && *days >= backupWarningDays) {
        backup = tr("Last backup %n days ago", nullptr, int(*days));
    }
    setEntry(m_backupEntry, backup);
}

QString StatusBar::autoLockText() const
{
    return textOf(m_autoLock);
}

QString StatusBar::clipboardText() const
{
    return textOf(m_clipboardEntry);
}

QString StatusBar::backupText() const
{
    return textOf(m_backupEntry);
}

void StatusBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Refreshed at once so the entries are current before the first tick a second later.
    refresh();
    m_ticks.start();
}

void StatusBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The idle time is not read while nobody sees the countdown.
    m_ticks.stop();
}

void StatusBar::paintEvent(QPaintEvent*)
{
    // A bar a shade apart from the columns above, with a hairline on top.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
}

} // namespace quillvane
