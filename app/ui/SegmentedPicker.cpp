/*
 * Shows a list of preference choices as a row of checkable tool buttons in one QButtonGroup, each
 * button registered under its choice's value so that the group's ids are the values. The picker's
 * value is the group's checked id. setValue checks a button without a click, so it reaches tint
 * through idToggled but never emits chosen, which only idClicked emits. changeEvent reapplies
 * labels and colours when the language or the palette changes.
 */
#include "ui/SegmentedPicker.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace quillvane {

SegmentedPicker::SegmentedPicker(Choices choices, QWidget* parent)
    : QWidget(parent)
    , m_choices(std::move(choices))
    , m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Buttons are made only for the choices m_choices returns now; relabel calls it again later.
    for (const PreferenceChoice& choice : m_choices()) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setMinimumWidth(64);
        // A QButtonGroup is exclusive by default, so checking one button unchecks the others.
        m_group->addButton(button, choice.value);
        row->addWidget(button);
    }
    row->addStretch(1);
    // The buttons were created without text, and this gives each its label.
    relabel();
    connect(m_group, &QButtonGroup::idToggled, this, &SegmentedPicker::tint);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::chosen);
}

int SegmentedPicker::value() const
{
    // This is -1 until setValue or a click checks a button.
    return m_group->checkedId();
}

void SegmentedPicker::setValue(int value)
{
    // A value that has no button is ignored, and the current check stays.
    if (QAbstractButton* button = m_group->button(value)) {
        button->setChecked(true);
    }
}

QList<QAbstractButton*> SegmentedPicker::buttons() const
{
    return m_group->buttons();
}

void SegmentedPicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        relabel();
    } else if (event->type() == QEvent::PaletteChange) {
        // The checked segment takes its colours from this widget's palette, so a theme change has
        // to repaint it.
        tint();
    }
    QWidget::changeEvent(event);
}

void SegmentedPicker::tint()
{
    // The chosen segment in the selection colours, as a segmented control
    // shows it; the others inherit the theme.
    for (QAbstractButton* button : m_group->buttons()) {
        QPalette colors;
        if (button->isChecked()) {
            colors.setColor(QPalette::Button, palette().color(QPalette::Highlight));
            colors.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
        }
        button->setPalette(colors);
    }
}

void SegmentedPicker::relabel()
{
    for (const PreferenceChoice& choice : m_choices()) {
        // Buttons are matched by value, so a choice added since construction gets no button and is
        // skipped.
        if (QAbstractButton* button = m_group->button(choice.value)) {
            button->setText(choice.label);
        }
    }
}

} // namespace quillvane
