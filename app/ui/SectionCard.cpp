#include "ui/SectionCard.h"

#include "ui/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillvane {

namespace {

constexpr int cornerRadius = 8;

} // namespace

SectionCard::SectionCard(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_heading = new QHBoxLayout;
    m_heading->setContentsMargins(4, 0, 4, 0);
    m_heading->setSpacing(8);
    m_title = new QLabel(title, this);
    m_title->setFont(scaledFont(font(), 0.92, true));
    setTextTone(m_title, NamedColor::secondary);
    m_heading->addWidget(m_title);
    m_title->setVisible(!title.isEmpty());
    layout->addLayout(m_heading);

    m_card = new QWidget(this);
    m_body = new QVBoxLayout(m_card);
    m_body->setContentsMargins(12, 10, 12, 10);
    m_body->setSpacing(8);
    layout->addWidget(m_card);
}

QHBoxLayout* SectionCard::addRow(QLabel* label, QWidget* content)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    label->setFixedWidth(labelWidth);
    // Level with the content's first line: as tall as a one-line control.
    label->setMinimumHeight(std::min(content->sizeHint().height(), lineHeight()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addWidget(content, 1);
    m_body->addLayout(row);
    return row;
}

int SectionCard::lineHeight() const
{
    return std::max(fontMetrics().height() + 10, 26);
}

void SectionCard::paintEvent(QPaintEvent*)
{
    // The card behind the rows, framed by a hairline: the base colour on a
    // light window; on a dark one a step lighter than the window, so text
    // fields (drawn in the darker base colour) stand out from it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    painter.setPen(QPen(palette().color(dark ? QPalette::Light : QPalette::Mid), 1));
    painter.setBrush(palette().color(dark ? QPalette::AlternateBase : QPalette::Base));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
}

} // namespace quillvane
