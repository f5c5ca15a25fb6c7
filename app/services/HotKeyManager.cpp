/*
 * Keeps the quick-search combination, hands it to a GlobalShortcut for registration and
 * republishes the outcome as properties. The constructor loads the stored combination and routes
 * the shortcut's registered and refused signals into setOutcome. setOutcome's two assignIfChanged
 * calls emit only for values that actually change. start connects presses once and then registers;
 * registerHotKey without a shortcut records a failure with the platform's unavailable reason. The
 * static helpers build the shell command a user can bind when no global shortcut exists.
 */
#include "services/HotKeyManager.h"

#include "common/AssignIfChanged.h"
#include "platform/GlobalShortcut.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace quillvane {

HotKeyManager::HotKeyManager(SettingsRepository settings, std::unique_ptr<GlobalShortcut> shortcut, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_shortcut(std::move(shortcut))
    , m_hotKey(HotKey::load(m_settings))
{
    if (m_shortcut) {
        // Success clears both the flag and the reason, so after a reply the reason is empty
        // whenever the flag is false.
        connect(m_shortcut.get(), &GlobalShortcut::registered, this, [this] { setOutcome(false, {}); });
        connect(m_shortcut.get(), &GlobalShortcut::refused, this,
                [this](const QString& reason) { setOutcome(true, reason); });
        connect(m_shortcut.get(), &GlobalShortcut::availabilityChanged, this,
                &HotKeyManager::shortcutsAvailableChanged);
    }
}

HotKeyManager::~HotKeyManager() = default;

void HotKeyManager::setHotKey(const HotKey& hotKey)
{
    // HotKey's defaulted comparison covers key code and mask, so setting an equal combination
    // emits nothing.
    assignIfChanged(m_hotKey, hotKey, this, &HotKeyManager::hotKeyChanged, hotKey);
}

void HotKeyManager::saveHotKey()
{
    m_hotKey.save(m_settings);
}

bool HotKeyManager::shortcutsAvailable() const
{
    return m_shortcut && m_shortcut->isAvailable();
}

void HotKeyManager::start()
{
    // m_started keeps a second start() from adding a second connection, which would run onPress
    // twice per press; registration still happens on each call.
    if (!m_started && m_shortcut) {
        // Queued: a press may arrive inside the desktop's event delivery,
        // and what it does (show or hide a window) belongs outside it.
        connect(m_shortcut.get(), &GlobalShortcut::activated, this,
                [this] {
                    if (onPress) {
                        // onPress may be empty, and a press then does nothing.
                        onPress();
                    }
                },
                Qt::QueuedConnection);
    }
    m_started = true;
    registerHotKey();
}

void HotKeyManager::registerHotKey()
{
    if (!m_shortcut) {
        // Reported through setOutcome like a refusal, so a missing shortcut and a refused one
        // reach the properties the same way.
        setOutcome(true, GlobalShortcut::unavailableReason());
        return;
    }
    m_shortcut->registerHotKey(m_hotKey);
}

void HotKeyManager::setOutcome(bool failed, const QString& reason)
{
    assignIfChanged(m_registrationFailed, failed, this, &HotKeyManager::registrationFailedChanged, failed);
    assignIfChanged(m_failureReason, reason, this, &HotKeyManager::failureReasonChanged, reason);
}

QString HotKeyManager::quickSearchCommand()
{
    // The bare name when the shell finds this very program by it, else the
    // absolute path (a build tree, an AppImage).
    const QString program = QCoreApplication::applicationFilePath();
    const QString name = QFileInfo(program).fileName();
    const QString found = QStandardPaths::findExecutable(name);
    QString command =
        !found.isEmpty() && QFileInfo(found).canonicalFilePath() == QFileInfo(program).canonicalFilePath() ? name
                                                                                                            : program;
    static const QRegularExpression needsQuoting(QStringLiteral("[^A-Za-z0-9_./+-]"));
    if (command.contains(needsQuoting)) {
        // Shell single-quoting: each ' inside becomes '\'' (close, escaped quote, reopen), so
        // /opt/it's/app becomes '/opt/it'\''s/app'.
        command = QLatin1Char('\'') + command.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
    }
    return command + QLatin1Char(' ') + quickSearchOption();
}

QString HotKeyManager::customShortcutAdvice()
{
    return GlobalShortcut::unavailableReason() + QLatin1Char(' ')
        + tr("To open quick search from anywhere, add a custom keyboard shortcut in the desktop's settings that "
             "runs:\n%1")
              .arg(quickSearchCommand());
}

} // namespace quillvane
