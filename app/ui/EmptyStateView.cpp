#include "ui/EmptyStateView.h"

#include "ui/SymbolLabel.h"
#include "ui/WidgetStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillvane {

namespace {

constexpr int symbolSize = 40;

} // namespace

EmptyStateView::EmptyStateView(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new SymbolLabel(Symbol::key, symbolSize, this))
    , m_title(new QLabel(this))
    , m_description(new QLabel(this))
{
    // The colour of the list or pane it stands in for.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    m_title->setFont(scaledFont(font(), 1.25, true));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);

    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    // Texts span the column (less the margins) and wrap there; a layout
    // alignment would keep them from growing to their wrapped height.
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch(1);
}

void EmptyStateView::setContent(Symbol symbol, const QString& title, const QString& description)
{
    m_symbol->setSymbol(symbol);
    m_title->setText(title);
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
    setAccessibleName(title);
    setAccessibleDescription(description);
}

QString EmptyStateView::title() const
{
    return m_title->text();
}

QString EmptyStateView::description() const
{
    return m_description->text();
}

Symbol EmptyStateView::symbol() const
{
    return m_symbol->symbol();
}

} // namespace quillvane
