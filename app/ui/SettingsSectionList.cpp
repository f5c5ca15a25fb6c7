/*
 * Lists every settings section as a selectable row, one for each entry of allSettingsSections and
 * in that order, and keeps the selection pinned to m_section. A user's selection goes through
 * setSection, which emits sectionChanged only when the section really changes. showSelection
 * redraws the selection with signals blocked, so it never feeds back into the selection handler.
 */
#include "ui/SettingsSectionList.h"

#include "ui/Retranslation.h"

#include <QSignalBlocker>

namespace quillvane {

SettingsSectionList::SettingsSectionList(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("settingsSections"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMinimumWidth(minimumColumnWidth);
    setIconSize(QSize(18, 18));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    for (const SettingsSection section : allSettingsSections) {
        auto* item = new QListWidgetItem(symbolIcon(settingsSectionSymbol(section)), QString(), this);
        // The raw value is read back and parsed when the user selects this row.
        item->setData(Qt::UserRole, rawValue(section));
        item->setSizeHint(QSize(0, 32));
    }
    retranslate(this, [this] { retitle(); });
    showSelection();
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = selectedItems();
        if (selected.isEmpty()) {
            // Nothing selected is not a choice: the section stays.
            showSelection();
            return;
        }
        if (const auto section = settingsSectionFromRaw(selected.constFirst()->data(Qt::UserRole).toString())) {
            setSection(*section);
        }
    });
}

void SettingsSectionList::setSection(SettingsSection section)
{
    const bool changed = section != m_section;
    m_section = section;
    // This reselects even when the section is unchanged, so the list always shows m_section.
    showSelection();
    if (changed) {
        emit sectionChanged(section);
    }
}

QSize SettingsSectionList::sizeHint() const
{
    // The width is the fixed ideal column width; the height is the list's own hint.
    return {idealColumnWidth, QListWidget::sizeHint().height()};
}

void SettingsSectionList::showSelection()
{
    // Blocked so that this programmatic selection does not re-enter the itemSelectionChanged
    // handler.
    const QSignalBlocker quiet(this);
    // The section's enum value is used as its row, which assumes allSettingsSections lists the
    // sections in enum order, as the rows were built.
    const int index = int(m_section);
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void SettingsSectionList::retitle()
{
    for (int row = 0; row < count(); ++row) {
        item(row)->setText(settingsSectionTitle(allSettingsSections[std::size_t(row)]));
    }
}

} // namespace quillvane
