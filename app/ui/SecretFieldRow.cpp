/*
 * Shows one secret field slot as a row: label, mask or revealed value, a countdown, and reveal and
 * copy buttons. Reveal only asks ItemDetailModel to toggle; the row redraws from the model's
 * signals, checking its own field and slot each time. Copy just calls the host's onCopy. Object
 * names carry the field and slot, e.g. "reveal:password:0".
 */
#include "ui/SecretFieldRow.h"

#include "models/ItemDetailModel.h"
#include "ui/SecretTextView.h"
#include "ui/SectionCard.h"
#include "ui/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quillvane {

SecretFieldRow::SecretFieldRow(ItemDetailModel& model, const QString& label, std::string field, std::int64_t slot,
                               QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_label(label)
    , m_field(std::move(field))
    , m_slot(slot)
{
    // E.g. field "token" and slot 2 give the id "token:2".
    const QString id = QStringLiteral("%1:%2").arg(QString::fromStdString(m_field)).arg(m_slot);
    setObjectName(QStringLiteral("row:") + id);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_reveal = iconButton(Symbol::eye, QString(), QString(), this);
    m_reveal->setObjectName(QStringLiteral("reveal:") + id);
    m_copy = iconButton(Symbol::docOnDoc, tr("Copy (asks for your password)"), tr("Copy %1").arg(label), this);
    m_copy->setObjectName(QStringLiteral("copy:") + id);
    // Every part of the row is at least as tall as its buttons, so single
    // lines sit centred and a multi-line value starts level with its label.
    const int lineHeight = m_reveal->sizeHint().height();

    m_name = new QLabel(label, this);
    m_name->setMinimumHeight(lineHeight);
    setTextTone(m_name, NamedColor::secondary);
    // Starts at the card's shared label width; labelWidthHint gives the width the whole label
    // needs.
    setLabelWidth(SectionCard::labelWidth);

    m_mask = new QLabel(QStringLiteral("••••••••••••"), this);
    m_mask->setMinimumHeight(lineHeight);
    setTextTone(m_mask, NamedColor::secondary);
    m_value = new SecretTextView(this);
    m_value->setMinimumHeight(lineHeight - 2);
    m_value->hide();

    m_countdown = new QLabel(this);
    m_countdown->setFont(scaledFont(monospaceFont(font()), 0.85));
    m_countdown->setMinimumHeight(lineHeight);
    setTextTone(m_countdown, NamedColor::secondary);

    layout->addWidget(m_name, 0, Qt::AlignTop);
    layout->addWidget(m_mask, 1, Qt::AlignTop);
    layout->addWidget(m_value, 1, Qt::AlignTop);
    layout->addWidget(m_countdown, 0, Qt::AlignTop);
    layout->addWidget(m_reveal, 0, Qt::AlignTop);
    layout->addWidget(m_copy, 0, Qt::AlignTop);

    // The click changes nothing directly; the display follows once the model emits its signals.
    connect(m_reveal, &QToolButton::clicked, this, [this] { m_model.toggleReveal(m_field, m_slot); });
    connect(m_copy, &QToolButton::clicked, this, [this] {
        // Copy does nothing until the host sets onCopy.
        if (onCopy) {
            onCopy();
        }
    });
    // These signals name no field, so every row rechecks its own field and slot whenever any of
    // them fires.
    connect(&m_model, &ItemDetailModel::revealedChanged, this, &SecretFieldRow::showState);
    connect(&m_model, &ItemDetailModel::revealPendingChanged, this, &SecretFieldRow::showState);
    connect(&m_model, &ItemDetailModel::revealCountdownChanged, this, &SecretFieldRow::showCountdown);
    showState();
    showCountdown();
}

int SecretFieldRow::labelWidthHint() const
{
    // The label's text advance plus 4 pixels of slack.
    return m_name->fontMetrics().horizontalAdvance(m_label) + 4;
}

void SecretFieldRow::setLabelWidth(int width)
{
    // A variable name too long for the column is shortened in the middle;
    // its tooltip tells it whole.
    m_name->setFixedWidth(width);
    // A label cut to fit shows an ellipsis in the middle; the tooltip is set only when the text
    // was shortened.
    const QString shown = m_name->fontMetrics().elidedText(m_label, Qt::ElideMiddle, width);
    m_name->setText(shown);
    m_name->setToolTip(shown == m_label ? QString() : m_label);
}

QString SecretFieldRow::shownValue() const
{
    return m_value->text();
}

void SecretFieldRow::showState()
{
    const bool revealed = m_model.isRevealed(m_field, m_slot);
    // The value is fetched only while the view is empty, so repeated signals during one reveal
    // leave it alone; hiding clears the view.
    if (revealed && m_value->isEmpty()) {
        // If the model returns no value the view is shown empty.
        if (std::optional<QString> value = m_model.revealedValue(m_field, m_slot)) {
            m_value->setText(std::move(*value));
        }
    } else if (!revealed) {
        m_value->clear();
    }
    m_mask->setVisible(!revealed);
    m_value->setVisible(revealed);
    const bool pending = m_model.isRevealPending(m_field, m_slot);
    if (pending && m_reveal->hasFocus()) {
        // Disabling would pass the focus on to the copy button: the row
        // holds it until the reveal is back.
        setFocus(Qt::OtherFocusReason);
    }
    // While pending the reveal button cannot be pressed again.
    m_reveal->setEnabled(!pending);
    if (!pending && hasFocus()) {
        m_reveal->setFocus(Qt::OtherFocusReason);
    }
    // Pending takes precedence: the hourglass shows whether or not the value is revealed.
    m_reveal->setIcon(symbolIcon(pending ? Symbol::hourglass : revealed ? Symbol::eyeSlash : Symbol::eye));
    m_reveal->setToolTip(revealed ? tr("Hide") : tr("Reveal (asks for your password)"));
    m_reveal->setAccessibleName(revealed ? tr("Hide %1").arg(m_label) : tr("Reveal %1").arg(m_label));
}

void SecretFieldRow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // As in the card: focus goes on to the reveal button unless a reveal is pending.
    if (!m_model.isRevealPending(m_field, m_slot)) {
        m_reveal->setFocus(Qt::OtherFocusReason);
    }
}

void SecretFieldRow::showCountdown()
{
    const std::optional<int> seconds = m_model.revealCountdown(m_field, m_slot);
    // 12 seconds shows "12s"; with no countdown the label is hidden.
    m_countdown->setText(seconds ? tr("%1s").arg(*seconds) : QString());
    m_countdown->setVisible(seconds.has_value());
}

} // namespace quillvane
