/*
 * Floats a capsule over the host while the clipboard service counts down, rewriting its label on
 * each remainingSecondsChanged. refresh() copies the service's counting state into m_showing and
 * calls animate() only when that state flips. animate() runs a fade of the opacity effect and a
 * slide of the position together, and the widget hides itself once an outgoing animation finishes.
 * An event filter on the host keeps the notice at its resting or hidden position when the host is
 * resized, unless an animation is running.
 */
#include "ui/CopyToast.h"

#include "services/ClipboardService.h"
#include "ui/Retranslation.h"
#include "ui/SymbolLabel.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace quillvane {

namespace {

constexpr int animationMilliseconds = 220;

} // namespace

CopyToast::CopyToast(ClipboardService& clipboard, QWidget* host)
    : QWidget(host)
    , m_clipboard(clipboard)
    , m_host(host)
    , m_label(new QLabel(this))
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_animation(new QParallelAnimationGroup(this))
{
    // Clicks pass to the widgets beneath, and the translucent background lets the capsule's
    // rounded ends show what lies behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(6);
    auto* symbol = new SymbolLabel(Symbol::docOnClipboard, 14, this);
    layout->addWidget(symbol);
    layout->addWidget(m_label);

    // Starts fully transparent so the first animate(true) fades in from zero.
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    // The fade is the group's first animation and the slide its second; animate() finds them by
    // those indices, so this order must hold.
    auto* fade = new QPropertyAnimation(m_opacity, "opacity", m_animation);
    auto* slide = new QPropertyAnimation(this, "pos", m_animation);
    for (QPropertyAnimation* animation : {fade, slide}) {
        animation->setDuration(animationMilliseconds);
        animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    // Only a finished fade-out hides the widget. If a fade-in took over, m_showing is true again
    // and the widget stays.
    connect(m_animation, &QAbstractAnimation::finished, this, [this] {
        if (!m_showing) {
            hide();
        }
    });

    host->installEventFilter(this);
    connect(&m_clipboard, &ClipboardService::remainingSecondsChanged, this, &CopyToast::refresh);
    hide();
    retranslate(this, [this] {
        setAccessibleName(tr("Copy notice"));
        refresh();
    });
}

QString CopyToast::text() const
{
    return m_label->text();
}

void CopyToast::refresh()
{
    const bool counting = m_clipboard.isCountingDown();
    if (counting) {
        m_label->setText(tr("Copied — clears in %1s").arg(m_clipboard.remainingSeconds()));
        // Resizes to the new text, which can change width as the seconds drop, then re-centres.
        // This is skipped mid-animation so the slide is not cut short.
        adjustSize();
        if (m_showing && m_animation->state() != QAbstractAnimation::Running) {
            move(restingPosition());
        }
    }
    if (counting != m_showing) {
        m_showing = counting;
        animate(counting);
    }
}

void CopyToast::animate(bool in)
{
    m_animation->stop();
    auto* fade = static_cast<QPropertyAnimation*>(m_animation->animationAt(0));
    auto* slide = static_cast<QPropertyAnimation*>(m_animation->animationAt(1));
    fade->setStartValue(m_opacity->opacity());
    fade->setEndValue(in ? 1.0 : 0.0);
    // Coming in from hidden starts below the host's bottom edge. An interrupted animation starts
    // from the current position and opacity, so a reversal carries on smoothly.
    slide->setStartValue(in && isHidden() ? hiddenPosition() : pos());
    slide->setEndValue(in ? restingPosition() : hiddenPosition());
    if (in) {
        move(slide->startValue().toPoint());
        show();
        raise();
    }
    m_animation->start();
}

QPoint CopyToast::restingPosition() const
{
    if (!m_host) {
        return pos();
    }
    // Centred horizontally, bottomMargin pixels above the host's bottom. For example, an 800×600
    // host and a 200×32 toast give (300, 552).
    return {(m_host->width() - width()) / 2, m_host->height() - height() - bottomMargin};
}

QPoint CopyToast::hiddenPosition() const
{
    // The top edge sits on the host's bottom edge, so the child widget lies outside the host's
    // visible area.
    return m_host ? QPoint((m_host->width() - width()) / 2, m_host->height()) : pos();
}

bool CopyToast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_animation->state() != QAbstractAnimation::Running) {
        move(m_showing ? restingPosition() : hiddenPosition());
    }
    return QWidget::eventFilter(watched, event);
}

void CopyToast::paintEvent(QPaintEvent*)
{
    // A capsule of the window's colour with a hairline edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel edge falls inside the widget; a radius of half the
    // height makes both ends fully round.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.97f);
    painter.setBrush(fill);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRoundedRect(capsule, radius, radius);
}

} // namespace quillvane
