#include "ui/QuickSearchView.h"

#include "models/NamedColor.h"
#include "models/QuickSearchModel.h"
#include "models/SymbolIcons.h"
#include "ui/QuickSearchRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillvane {

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Secondary text in the caption font; `alpha` dims it further (tertiary).
QLabel* footerLabel(const QString& text, qreal alpha, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(QuickSearchRow::captionFont(label->font()));
    QPalette colors = label->palette();
    QColor secondary = color(NamedColor::secondary, colors);
    secondary.setAlphaF(float(secondary.alphaF() * alpha));
    colors.setColor(QPalette::WindowText, secondary);
    label->setPalette(colors);
    return label;
}

} // namespace

QuickSearchView::QuickSearchView(QuickSearchModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setFixedWidth(fixedWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(14, 12, 14, 12);
    searchRow->setSpacing(8);
    auto* magnifier = new QLabel(this);
    magnifier->setPixmap(symbolIcon(Symbol::magnifyingglass, color(NamedColor::secondary, palette())).pixmap(16, 16));
    m_search = new QLineEdit(this);
    m_search->setFrame(false);
    m_search->setPlaceholderText(tr("Search secrets"));
    QFont searchFont = m_search->font();
    searchFont.setPointSizeF(searchFont.pointSizeF() * 1.3);
    m_search->setFont(searchFont);
    m_search->installEventFilter(this);
    searchRow->addWidget(magnifier);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);
    layout->addWidget(divider(this));

    m_results = new QWidget(this);
    auto* results = new QVBoxLayout(m_results);
    results->setContentsMargins(6, 6, 6, 6);
    results->setSpacing(0);
    m_empty = new QLabel(m_results);
    m_empty->setContentsMargins(14, 14, 14, 14);
    QPalette emptyColors = m_empty->palette();
    emptyColors.setColor(QPalette::WindowText, color(NamedColor::secondary, emptyColors));
    m_empty->setPalette(emptyColors);
    results->addWidget(m_empty);
    layout->addWidget(m_results);
    layout->addWidget(divider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 8, 14, 8);
    footer->setSpacing(12);
    footer->addWidget(footerLabel(tr("↩ copy"), 1.0, this));
    footer->addWidget(footerLabel(tr("Ctrl+↩ open"), 1.0, this));
    footer->addStretch(1);
    footer->addWidget(footerLabel(tr("Asks for your password on copy"), 0.6, this));
    layout->addLayout(footer);

    connect(m_search, &QLineEdit::textEdited, &m_model, &QuickSearchModel::setQuery);
    connect(&m_model, &QuickSearchModel::queryChanged, this, [this](const QString& query) {
        if (m_search->text() != query) {
            m_search->setText(query);
        }
        // Empty results stay empty from "" to "x", but their text changes.
        showEmptyText();
    });
    connect(&m_model, &QuickSearchModel::resultsChanged, this, &QuickSearchView::showResults);
    connect(&m_model, &QuickSearchModel::selectedIndexChanged, this, &QuickSearchView::showHighlight);
    m_search->setText(m_model.query());
    showResults();
}

std::vector<QuickSearchRow*> QuickSearchView::visibleRows() const
{
    const std::size_t count = std::min(m_rows.size(), m_model.results().size());
    return {m_rows.begin(), m_rows.begin() + std::ptrdiff_t(count)};
}

QString QuickSearchView::emptyText() const
{
    return m_model.results().empty() ? m_empty->text() : QString();
}

bool QuickSearchView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        return handleKey(*static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool QuickSearchView::handleKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Down:
        m_model.moveSelection(+1);
        return true;
    case Qt::Key_Up:
        m_model.moveSelection(-1);
        return true;
    case Qt::Key_Escape:
        if (onDismiss) {
            onDismiss();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const std::optional<SecretItem> selected = m_model.selected();
        if (event.modifiers() & Qt::ControlModifier) {
            if (!selected) {
                return false;
            }
            if (onOpen) {
                onOpen(*selected);
            }
            return true;
        }
        if (selected && onCopy) {
            onCopy(*selected);
        }
        return true;
    }
    default:
        return false;
    }
}

void QuickSearchView::showResults()
{
    const std::vector<SecretItem>& items = m_model.results();
    auto* layout = static_cast<QVBoxLayout*>(m_results->layout());
    while (m_rows.size() < items.size()) {
        const std::size_t index = m_rows.size();
        auto* row = new QuickSearchRow(m_results);
        connect(row, &QuickSearchRow::hovered, this, [this, index] { m_model.setSelectedIndex(int(index)); });
        connect(row, &QuickSearchRow::clicked, this, [this, index] { copyRow(index); });
        layout->insertWidget(int(index), row);
        m_rows.push_back(row);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i < items.size()) {
            m_rows[i]->setItem(items[i]);
        }
        m_rows[i]->setVisible(i < items.size());
    }
    showEmptyText();
    showHighlight();
}

void QuickSearchView::showEmptyText()
{
    m_empty->setText(m_model.query().isEmpty() ? tr("No items yet") : tr("No matches"));
    m_empty->setVisible(m_model.results().empty());
}

void QuickSearchView::showHighlight()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setHighlighted(int(i) == m_model.selectedIndex());
    }
}

void QuickSearchView::copyRow(std::size_t row)
{
    if (row < m_model.results().size() && onCopy) {
        // A copy: what onCopy does may search again and replace the results.
        const SecretItem item = m_model.results()[row];
        onCopy(item);
    }
}

} // namespace quillvane
