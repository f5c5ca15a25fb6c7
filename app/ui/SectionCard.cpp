#include "ui/SectionCard.h"

#include "ui/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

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
    row->setSpacing(6);
    label->setFixedWidth(labelWidth);
    label->setWordWrap(true);
    setTextTone(label, NamedColor::secondary);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addWidget(content, 1);
    m_body->addLayout(row);
    return row;
}

void SectionCard::paintEvent(QPaintEvent*)
{
    // The card behind the rows: the base colour, framed by a hairline.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor border = palette().color(QPalette::Mid);
    painter.setPen(QPen(border, 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
}

} // namespace quillvane
