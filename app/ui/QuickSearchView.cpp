/*
 * The content of quick search: a search field, a column of result rows and a footer of key hints,
 * all driven by QuickSearchModel. Typing sets the model's query; the model's signals then sync the
 * field, refill the rows and move the highlight. Rows are created on demand and reused, hidden
 * past the result count. An event filter on the field handles the keys: arrows move the selection,
 * Escape calls onDismiss, Return copies and Ctrl+Return opens the selected item through the
 * callbacks set by closeBeforeActing.
 */
#include "ui/QuickSearchView.h"

#include "models/NamedColor.h"
#include "models/QuickSearchModel.h"
#include "models/SymbolIcons.h"
#include "ui/QuickSearchRow.h"
#include "ui/Retranslation.h"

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

// A label of the footer, in the caption font.
QLabel* footerLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(QuickSearchRow::captionFont(label->font()));
    return label;
}

// Draws `label`'s text in the secondary colour of `palette`; `alpha` dims
// it further (tertiary).
void setSecondaryTone(QLabel* label, const QPalette& palette, qreal alpha = 1.0)
{
    QColor secondary = color(NamedColor::secondary, palette);
    // The given alpha multiplies the colour's own: 0.6 gives 60 % of the secondary colour's
    // opacity.
    secondary.setAlphaF(float(secondary.alphaF() * alpha));
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, secondary);
    label->setPalette(colors);
}

} // namespace

QuickSearchView::QuickSearchView(QuickSearchModel& model, QWidget* parent, int width)
    : QWidget(parent)
    , m_model(model)
{
    setFixedWidth(width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(14, 12, 14, 12);
    searchRow->setSpacing(8);
    m_magnifier = new QLabel(this);
    m_search = new QLineEdit(this);
    m_search->setFrame(false);
    QFont searchFont = m_search->font();
    searchFont.setPointSizeF(searchFont.pointSizeF() * 1.3);
    m_search->setFont(searchFont);
    // Key presses in the field go through eventFilter first, so arrows and Return act on the
    // results.
    m_search->installEventFilter(this);
    searchRow->addWidget(m_magnifier);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);
    layout->addWidget(divider(this));

    m_results = new QWidget(this);
    auto* results = new QVBoxLayout(m_results);
    results->setContentsMargins(6, 6, 6, 6);
    results->setSpacing(0);
    m_empty = new QLabel(m_results);
    m_empty->setContentsMargins(14, 14, 14, 14);
    results->addWidget(m_empty);
    layout->addWidget(m_results);
    layout->addWidget(divider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 8, 14, 8);
    footer->setSpacing(12);
    m_copyHint = footerLabel(this);
    m_openHint = footerLabel(this);
    m_authHint = footerLabel(this);
    footer->addWidget(m_copyHint);
    footer->addWidget(m_openHint);
    footer->addStretch(1);
    footer->addWidget(m_authHint);
    layout->addLayout(footer);

    // textEdited fires only for the user's edits, so the setText calls below do not feed back into
    // the model.
    connect(m_search, &QLineEdit::textEdited, &m_model, &QuickSearchModel::setQuery);
    connect(&m_model, &QuickSearchModel::queryChanged, this, [this](const QString& query) {
        // Setting the same text again would reset the field while the user types.
        if (m_search->text() != query) {
            m_search->setText(query);
        }
        // Empty results stay empty from "" to "x", but their text changes.
        showEmptyText();
    });
    connect(&m_model, &QuickSearchModel::resultsChanged, this, &QuickSearchView::showResults);
    connect(&m_model, &QuickSearchModel::selectedIndexChanged, this, &QuickSearchView::showHighlight);
    m_search->setText(m_model.query());
    retranslate(this, [this] { retranslateUi(); });
    applyTones();
    showResults();
}

void QuickSearchView::closeBeforeActing(const std::function<void()>& close, const ItemAction* copy,
                                        const ItemAction* open)
{
    const auto closeThen = [close](const ItemAction* act) {
        return [close, act](const SecretItem& item) {
            // A copy, since close() may clear the model and `item` can refer into its results.
            const SecretItem chosen = item;
            close();
            // The std::function is read at call time, so a handler assigned after this call is
            // used.
            if (*act) {
                (*act)(chosen);
            }
        };
    };
    onCopy = closeThen(copy);
    onOpen = closeThen(open);
    onDismiss = close;
}

std::vector<QuickSearchRow*> QuickSearchView::visibleRows() const
{
    // Rows are reused, so there may be more of them than results; only the first `count` are on
    // show.
    const std::size_t count = std::min(m_rows.size(), m_model.results().size());
    return {m_rows.begin(), m_rows.begin() + std::ptrdiff_t(count)};
}

QString QuickSearchView::emptyText() const
{
    // Empty whenever there are results, even though the hidden label keeps its last text.
    return m_model.results().empty() ? m_empty->text() : QString();
}

void QuickSearchView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The tones are derived from the palette, so a palette change derives them again.
    if (event->type() == QEvent::PaletteChange) {
        applyTones();
    }
}

void QuickSearchView::retranslateUi()
{
    m_search->setPlaceholderText(tr("Search secrets"));
    m_copyHint->setText(tr("↩ copy"));
    m_openHint->setText(tr("Ctrl+↩ open"));
    m_authHint->setText(tr("Asks for your password on copy"));
    showEmptyText();
}

void QuickSearchView::applyTones()
{
    const QPalette& colors = palette();
    m_magnifier->setPixmap(
        symbolIcon(Symbol::magnifyingglass, color(NamedColor::secondary, colors)).pixmap(16, 16));
    setSecondaryTone(m_empty, colors);
    setSecondaryTone(m_copyHint, colors);
    setSecondaryTone(m_openHint, colors);
    setSecondaryTone(m_authHint, colors, 0.6);
}

bool QuickSearchView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        // true swallows the key; false lets the line edit handle it.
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
            // Ctrl+Return with nothing selected is left to the field; plain Return is always
            // consumed.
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
    // Rows are only ever added: with 3 rows and 5 results, rows 3 and 4 are created, each bound
    // for good to its own index.
    while (m_rows.size() < items.size()) {
        const std::size_t index = m_rows.size();
        auto* row = new QuickSearchRow(m_results);
        connect(row, &QuickSearchRow::hovered, this, [this, index] { m_model.setSelectedIndex(int(index)); });
        connect(row, &QuickSearchRow::clicked, this, [this, index] { copyRow(index); });
        // Inserted at its index, so the empty label, added first, stays below the rows.
        layout->insertWidget(int(index), row);
        m_rows.push_back(row);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i < items.size()) {
            m_rows[i]->setItem(items[i]);
        }
        // Rows past the result count are hidden but kept for later results.
        m_rows[i]->setVisible(i < items.size());
    }
    showEmptyText();
    showHighlight();
}

void QuickSearchView::showEmptyText()
{
    // With no results, an empty query reads "No items yet" and any other reads "No matches".
    m_empty->setText(m_model.query().isEmpty() ? tr("No items yet") : tr("No matches"));
    m_empty->setVisible(m_model.results().empty());
}

void QuickSearchView::showHighlight()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // A selected index outside the rows highlights none.
        m_rows[i]->setHighlighted(int(i) == m_model.selectedIndex());
    }
}

void QuickSearchView::copyRow(std::size_t row)
{
    // A click on a row past the current results does nothing.
    if (row < m_model.results().size() && onCopy) {
        // A copy: what onCopy does may search again and replace the results.
        const SecretItem item = m_model.results()[row];
        onCopy(item);
    }
}

} // namespace quillvane
