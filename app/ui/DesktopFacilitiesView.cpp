/*
 * Builds a grid with two rows for each row the model has at construction. On changed() and on
 * language change, refresh() copies each model row's mark state, title, status and consequence
 * into the matching line. Lines match model rows by index, and the facility accessors index
 * m_lines by the facility's numeric value. Both therefore rely on the model's rows keeping
 * facility order and a fixed count.
 */
#include "ui/DesktopFacilitiesView.h"

#include "models/NamedColor.h"
#include "models/SymbolIcons.h"
#include "ui/Retranslation.h"
#include "ui/SettingsForm.h"
#include "ui/SymbolLabel.h"

#include <QGridLayout>
#include <QLabel>

namespace quillvane {

namespace {

constexpr int markSize = 14;

// Maps a state to a symbol and colour: a green check when available, an orange triangle when
// missing, a clock when unknown.
void showMark(SymbolLabel* mark, DesktopFacilitiesModel::State state)
{
    switch (state) {
    case DesktopFacilitiesModel::State::available:
        mark->setSymbol(Symbol::checkmarkCircle);
        mark->setColor(color(NamedColor::green));
        break;
    case DesktopFacilitiesModel::State::missing:
        mark->setSymbol(Symbol::exclamationmarkTriangle);
        mark->setColor(color(NamedColor::orange));
        break;
    case DesktopFacilitiesModel::State::unknown:
        mark->setSymbol(Symbol::clock);
        mark->setColor(QColor()); // secondary, following the theme
        break;
    }
}

} // namespace

DesktopFacilitiesView::DesktopFacilitiesView(DesktopFacilitiesModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Only the status column stretches, so long status text takes the spare width and wraps there.
    grid->setColumnStretch(2, 1);
    int gridRow = 0;
    // Lines are built once from the current row count; refresh() assumes that count stays the
    // same.
    for (qsizetype i = 0; i < m_model.rows().size(); ++i) {
        Line line;
        line.mark = new SymbolLabel(Symbol::clock, markSize, this);
        line.title = new QLabel(this);
        line.status = new QLabel(this);
        line.status->setWordWrap(true);
        line.status->setForegroundRole(QPalette::PlaceholderText);
        line.consequence = makeCallout(CalloutTone::secondary, this);
        grid->addWidget(line.mark, gridRow, 0, Qt::AlignVCenter);
        grid->addWidget(line.title, gridRow, 1, Qt::AlignTop);
        grid->addWidget(line.status, gridRow, 2, Qt::AlignTop);
        // The consequence goes on the next grid row, spanning the title and status columns.
        grid->addWidget(line.consequence, gridRow + 1, 1, 1, 2);
        gridRow += 2;
        m_lines.push_back(line);
    }
    connect(&m_model, &DesktopFacilitiesModel::changed, this, &DesktopFacilitiesView::refresh);
    retranslate(this, [this] { refresh(); });
}

QString DesktopFacilitiesView::statusText(DesktopFacilitiesModel::Facility facility) const
{
    // at() throws std::out_of_range for a facility with no line.
    return m_lines.at(std::size_t(facility)).status->text();
}

QString DesktopFacilitiesView::consequenceText(DesktopFacilitiesModel::Facility facility) const
{
    return m_lines.at(std::size_t(facility)).consequence->text();
}

bool DesktopFacilitiesView::consequenceShown(DesktopFacilitiesModel::Facility facility) const
{
    return !m_lines.at(std::size_t(facility)).consequence->isHidden();
}

void DesktopFacilitiesView::refresh()
{
    const QList<DesktopFacilitiesModel::Row> rows = m_model.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        Line& line = m_lines[std::size_t(i)];
        showMark(line.mark, row.state);
        line.title->setText(row.title);
        line.status->setText(row.status);
        line.consequence->setText(row.consequence);
        // An empty consequence hides its line, so only rows the model gives a consequence show
        // one.
        line.consequence->setHidden(row.consequence.isEmpty());
    }
}

} // namespace quillvane
