/*
 * Shows the locked vault and asks the session to unlock it, either when the button or Return is
 * pressed or on its own when the screen is shown or the application comes back to the front.
 * m_promptOnActivate records that a prompt is owed: showEvent and losing the front set it, and
 * promptIfActive and vaultLocked clear it. refresh redraws the time, button and error from the
 * session on each of the session's change signals.
 */
#include "ui/LockScreen.h"

#include "platform/ApplicationActivity.h"
#include "platform/SessionEvents.h"
#include "services/VaultSession.h"
#include "ui/Retranslation.h"
#include "ui/SymbolLabel.h"
#include "ui/WidgetStyle.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillvane {

namespace {

constexpr int symbolSize = 56;
constexpr int buttonMinimumWidth = 200;
constexpr int errorMaximumWidth = 360;

// The locale's short time without seconds ("14:07", "2:07 PM"), which some
// locales' short format carries.
QString hourAndMinute(const QTime& time)
{
    // Drops a separator followed by one or more s. Example: "HH:mm:ss" becomes "HH:mm" and
    // "h:mm:ss AP" becomes "h:mm AP"; formats without seconds are unchanged.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[:.]s+")));
    return QLocale().toString(time, format);
}

} // namespace

LockScreen::LockScreen(VaultSession& session, ApplicationActivity& activity, SessionEvents* sessionEvents,
                       QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_activity(activity)
    , m_lockedSince(new QLabel(this))
    , m_unlock(new QPushButton(this))
    , m_error(new QLabel(this))
{
    auto* symbol = new SymbolLabel(Symbol::lockFill, symbolSize, this);

    auto* name = new QLabel(this);
    name->setFont(scaledFont(name->font(), 1.6, true));

    m_lockedSince->setForegroundRole(QPalette::PlaceholderText);

    m_unlock->setIcon(symbolIcon(Symbol::lockOpen));
    m_unlock->setMinimumWidth(buttonMinimumWidth);
    // Eight pixels taller than the button's own size hint.
    m_unlock->setMinimumHeight(m_unlock->sizeHint().height() + 8);
    m_unlock->setDefault(true);

    m_error->setFont(scaledFont(m_error->font(), 0.95));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setMaximumWidth(errorMaximumWidth);
    setTextTone(m_error, NamedColor::red);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(18);
    layout->addStretch(1);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(m_lockedSince, 0, Qt::AlignHCenter);
    layout->addWidget(m_unlock, 0, Qt::AlignHCenter);
    // Centred by stretches, not by alignment, so the wrapped text gets its height.
    auto* errorRow = new QHBoxLayout;
    errorRow->addStretch(1);
    // The 10-to-1 stretches give the error most of the row, up to its 360-pixel maximum.
    errorRow->addWidget(m_error, 10);
    errorRow->addStretch(1);
    layout->addLayout(errorRow);
    layout->addStretch(1);
    setFocusProxy(m_unlock);

    // Return unlocks from anywhere on the lock screen.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // Fires only while focus is inside the lock screen. click() does nothing while the button
        // is disabled, so Return cannot start a second unlock during one.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, m_unlock, &QPushButton::click);
    }
    connect(m_unlock, &QPushButton::clicked, this, &LockScreen::unlock);

    connect(&m_session, &VaultSession::unlockInProgressChanged, this, &LockScreen::refresh);
    connect(&m_session, &VaultSession::lastUnlockErrorChanged, this, &LockScreen::refresh);
    connect(&m_session, &VaultSession::lockedAtChanged, this, &LockScreen::refresh);
    connect(&m_activity, &ApplicationActivity::activeChanged, this, &LockScreen::activeChanged);
    // With no session events, unlocking the screen never prompts.
    if (sessionEvents) {
        connect(sessionEvents, &SessionEvents::screenUnlocked, this, &LockScreen::promptIfActive);
    }
    retranslate(this, [this, name] {
        name->setText(tr("Quillvane"));
        m_unlock->setText(tr("Unlock…"));
        m_unlock->setToolTip(tr("Asks for your password"));
        m_unlock->setAccessibleDescription(tr("Asks for your password"));
        refresh();
    });
}

void LockScreen::vaultLocked()
{
    // Cancels any prompt that is owed.
    m_promptOnActivate = false;
}

QString LockScreen::lockedSinceText() const
{
    // Empty while hidden, so callers see only text that is visible.
    return m_lockedSince->isHidden() ? QString() : m_lockedSince->text();
}

QString LockScreen::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void LockScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events are the window coming back from minimised, not
    // the lock screen appearing.
    if (!event->spontaneous() && !m_session.lockedAt()) {
        m_promptOnActivate = true;
        promptIfActive();
    }
}

void LockScreen::promptIfActive()
{
    // No prompt unless the vault is locked, the application is active and no unlock is already
    // running. The flag is cleared before unlock is called.
    if (!m_session.isLocked() || !m_activity.isActive() || m_session.unlockInProgress()) {
        return;
    }
    m_promptOnActivate = false;
    m_session.unlock();
}

void LockScreen::activeChanged(bool active)
{
    // Nothing is owed while unlocked.
    if (!m_session.isLocked()) {
        return;
    }
    if (!active) {
        // The password prompt itself takes the application out of the
        // front; that absence does not ask for another one.
        if (!m_session.unlockInProgress()) {
            m_promptOnActivate = true;
        }
        return;
    }
    // On return to the front, prompts only if a prompt is owed.
    if (m_promptOnActivate) {
        promptIfActive();
    }
}

void LockScreen::unlock()
{
    m_session.unlock();
}

void LockScreen::refresh()
{
    // The time line is hidden when the session has no lock time.
    if (const auto& lockedAt = m_session.lockedAt()) {
        m_lockedSince->setText(tr("Locked since %1").arg(hourAndMinute(localDateTime(*lockedAt).time())));
        m_lockedSince->show();
    } else {
        m_lockedSince->hide();
    }
    // Disabled while an unlock runs.
    m_unlock->setEnabled(!m_session.unlockInProgress());
    // Disabling the button took the keyboard away from it; Return must
    // work again once it is back.
    if (m_unlock->isEnabled() && isVisible()) {
        m_unlock->setFocus();
    }
    m_error->setText(m_session.lastUnlockError());
    // Hidden when the session has no error, so errorText returns an empty string.
    m_error->setVisible(!m_session.lastUnlockError().isEmpty());
}

} // namespace quillvane
