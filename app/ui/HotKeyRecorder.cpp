/*
 * Records a quick-search shortcut by catching the next qualifying key press anywhere in the
 * application. Clicking the button starts recording, which installs the recorder as an
 * application-wide event filter. A qualifying key becomes a HotKey that is handed to the manager
 * on the next event-loop pass, and then recording stops and the filter is removed. refresh()
 * redraws the button text, the cancel button, the warning and the advice from the recording flag
 * and the manager's state. It runs after each start or stop, each manager change signal and each
 * language change.
 */
#include "ui/HotKeyRecorder.h"

#include "models/NamedColor.h"
#include "models/SymbolIcons.h"
#include "services/HotKeyKeyTable.h"
#include "services/HotKeyManager.h"
#include "ui/Retranslation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillvane {

namespace {

// These modifiers make a combination a shortcut. Shift is not among them, so Shift plus a key is
// never taken on its own.
constexpr Qt::KeyboardModifiers shortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Translates Qt modifiers into the stored HotKey mask bits: Ctrl sets commandMask, Alt sets
// optionMask, Super (Meta) sets controlMask and Shift sets shiftMask. Ctrl+Shift, for example,
// gives commandMask | shiftMask, and no modifiers give 0.
std::uint32_t carbonMask(Qt::KeyboardModifiers modifiers)
{
    std::uint32_t mask = 0;
    if (modifiers & Qt::ControlModifier) {
        mask |= HotKey::commandMask;
    }
    if (modifiers & Qt::AltModifier) {
        mask |= HotKey::optionMask;
    }
    if (modifiers & Qt::MetaModifier) {
        mask |= HotKey::controlMask;
    }
    if (modifiers & Qt::ShiftModifier) {
        mask |= HotKey::shiftMask;
    }
    return mask;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color);
    widget->setPalette(colors);
}

} // namespace

HotKeyRecorder::HotKeyRecorder(HotKeyManager& manager, QWidget* parent)
    : QWidget(parent)
    , m_manager(manager)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addStretch(1);
    m_button = new QPushButton(this);
    m_button->setMinimumWidth(minimumButtonWidth);
    m_cancel = new QPushButton(this);
    row->addWidget(m_button);
    row->addWidget(m_cancel);
    column->addLayout(row);

    m_warning = new QWidget(this);
    auto* warningRow = new QHBoxLayout(m_warning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(4);
    auto* icon = new QLabel(m_warning);
    icon->setPixmap(symbolIcon(Symbol::exclamationmarkTriangle, color(NamedColor::orange)).pixmap(14, 14));
    auto* text = new QLabel(m_warning);
    text->setWordWrap(true);
    QFont callout = text->font();
    callout.setPointSizeF(callout.pointSizeF() * 0.92);
    text->setFont(callout);
    setTextColor(text, color(NamedColor::orange));
    warningRow->addWidget(icon, 0, Qt::AlignTop);
    warningRow->addWidget(text, 1);
    column->addWidget(m_warning);

    m_advice = new QLabel(this);
    m_advice->setWordWrap(true);
    m_advice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_advice);

    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_recording) {
            stopRecording();
        } else {
            startRecording();
        }
    });
    connect(m_cancel, &QPushButton::clicked, this, &HotKeyRecorder::stopRecording);
    // Any of the three manager changes can alter the button text, the warning or the advice, so
    // each one re-reads all of them.
    connect(&m_manager, &HotKeyManager::hotKeyChanged, this, &HotKeyRecorder::refresh);
    connect(&m_manager, &HotKeyManager::registrationFailedChanged, this, &HotKeyRecorder::refresh);
    connect(&m_manager, &HotKeyManager::shortcutsAvailableChanged, this, &HotKeyRecorder::refresh);
    // Runs now and again on each language change. The refresh() at its end redraws the button,
    // whose idle text is the shortcut itself.
    retranslate(this, [this, text] {
        m_cancel->setText(tr("Cancel"));
        text->setText(tr("Another app already uses this shortcut, so it does nothing here. Choose a different one."));
        m_advice->setText(HotKeyManager::customShortcutAdvice());
        refresh();
    });
}

HotKeyRecorder::~HotKeyRecorder()
{
    // A recorder destroyed while recording still removes its application-wide filter and emits
    // recordingChanged(false).
    stopRecording();
}

void HotKeyRecorder::startRecording()
{
    // A repeated start returns here, so the filter is installed only once and
    // recordingChanged(true) is emitted only once.
    if (m_recording) {
        return;
    }
    m_recording = true;
    // Every key typed anywhere in the application, before any widget or
    // shortcut sees it.
    qApp->installEventFilter(this);
    refresh();
    emit recordingChanged(true);
}

void HotKeyRecorder::stopRecording()
{
    if (!m_recording) {
        return;
    }
    m_recording = false;
    qApp->removeEventFilter(this);
    refresh();
    emit recordingChanged(false);
}

bool HotKeyRecorder::takesKey(const QKeyEvent& event) const
{
    // Escape is always taken, so it cancels recording instead of reaching another widget. Any
    // other key needs Ctrl, Alt or Super held and an entry in the key table: Ctrl+Shift+K is taken
    // if K is in the table, while Shift+K is not.
    if (event.key() == Qt::Key_Escape) {
        return true;
    }
    return (event.modifiers() & shortcutModifiers) && HotKeyKeyTable::byQtKey(event.key());
}

bool HotKeyRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_recording || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
        return QWidget::eventFilter(watched, event);
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!takesKey(key)) {
        // Shift alone, a modifier on its own, a key no shortcut can use.
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Keeps menu shortcuts from firing; the key press follows.
        event->accept();
        return true;
    }
    record(key);
    return true;
}

void HotKeyRecorder::record(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        // Stopping and accepting are queued to the event loop, so they run after this event has
        // been filtered rather than while the application is still delivering it.
        QMetaObject::invokeMethod(this, &HotKeyRecorder::stopRecording, Qt::QueuedConnection);
        return;
    }
    // takesKey() has already accepted this key, and for any key other than Escape that means the
    // table lookup dereferenced here is non-null.
    const HotKey hotKey{HotKeyKeyTable::byQtKey(event.key())->keyCode, carbonMask(event.modifiers())};
    QMetaObject::invokeMethod(this, [this, hotKey] { accept(hotKey); }, Qt::QueuedConnection);
}

void HotKeyRecorder::accept(const HotKey& hotKey)
{
    // The manager takes the new combination, stores it and then registers it. A refused
    // registration reaches this control only through the manager's signals, which call refresh().
    m_manager.setHotKey(hotKey);
    m_manager.saveHotKey();
    m_manager.registerHotKey();
    stopRecording();
}

void HotKeyRecorder::hideEvent(QHideEvent* event)
{
    // Hiding stops recording, so keys typed after the page is left are no longer caught
    // application-wide.
    stopRecording();
    QWidget::hideEvent(event);
}

void HotKeyRecorder::refresh()
{
    const HotKey hotKey = m_manager.hotKey();
    // As this desktop writes it (Ctrl+Alt+S): the stored form's symbols are
    // another platform's.
    m_button->setText(m_recording ? tr("Press keys…") : hotKey.nativeDisplayString());
    m_cancel->setVisible(m_recording);
    const bool available = m_manager.shortcutsAvailable();
    // The warning needs shortcuts to be available and a registration to have failed, while the
    // advice needs shortcuts to be unavailable. At most one of the two is shown.
    m_warning->setVisible(available && m_manager.registrationFailed());
    m_advice->setVisible(!available);
}

} // namespace quillvane
