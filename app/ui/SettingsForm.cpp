/*
 * Provides helpers and two containers that the settings screens are built from. The helpers make
 * callouts whose tone sets their colour, and titled sheet dialogs. SettingsGroup is a group box
 * laid out as a form, and SettingsPage is a scrolling page that stacks groups in a centred column
 * of bounded width. Groups and widgets go onto a page in call order, above a trailing stretch that
 * keeps them packed at the top.
 */
#include "ui/SettingsForm.h"

#include "models/NamedColor.h"
#include "ui/WidgetStyle.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillvane {

QLabel* makeCallout(CalloutTone tone, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // Plain text, so callout strings are shown as written and are not parsed as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(scaledFont(label->font(), 0.92));
    setCalloutTone(label, tone);
    return label;
}

void setCalloutTone(QLabel* callout, CalloutTone tone)
{
    switch (tone) {
    case CalloutTone::secondary:
        // A role, not a colour, over the inherited palette: it follows the theme.
        callout->setPalette(QPalette());
        callout->setForegroundRole(QPalette::PlaceholderText);
        break;
    case CalloutTone::red:
    case CalloutTone::orange: {
        QPalette colors;
        colors.setColor(QPalette::WindowText, color(tone == CalloutTone::red ? NamedColor::red : NamedColor::orange));
        callout->setPalette(colors);
        // The role is set here explicitly: a callout that was secondary still has PlaceholderText
        // as its role and would ignore the new colour.
        callout->setForegroundRole(QPalette::WindowText);
        break;
    }
    }
}

QVBoxLayout* layOutSheet(QDialog* sheet, int width, QLabel* heading)
{
    sheet->setWindowModality(Qt::WindowModal);
    // Only the width is fixed, so the height follows the wrapped content.
    sheet->setFixedWidth(width);
    auto* column = new QVBoxLayout(sheet);
    column->setSpacing(14);
    column->addWidget(heading);
    return column;
}

QLabel* makeSheetTitle(QWidget* parent)
{
    auto* title = new QLabel(parent);
    title->setWordWrap(true);
    title->setFont(scaledFont(title->font(), 1.2, true));
    return title;
}

SettingsGroup::SettingsGroup(QWidget* parent)
    : QGroupBox(parent)
    , m_form(new QFormLayout(this))
{
    // A field that cannot fit beside its label wraps under the label instead of being squeezed.
    m_form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_form->setHorizontalSpacing(16);
    m_form->setVerticalSpacing(8);
}

QLabel* SettingsGroup::addRow(QWidget* field)
{
    auto* label = new QLabel(this);
    // The buddy lets a mnemonic in the label's text move focus to the field.
    label->setBuddy(field);
    m_form->addRow(label, field);
    return label;
}

void SettingsGroup::addWide(QWidget* widget)
{
    m_form->addRow(widget);
}

QLabel* SettingsGroup::addCallout(CalloutTone tone)
{
    QLabel* callout = makeCallout(tone, this);
    addWide(callout);
    return callout;
}

SettingsPage::SettingsPage(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget(this))
    , m_column(new QVBoxLayout(m_content))
{
    // A resizable widget with no horizontal scroll bar makes the content follow the viewport's
    // width, up to maximumContentWidth, and scroll only vertically.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setMaximumWidth(maximumContentWidth);
    m_column->setContentsMargins(20, 16, 20, 20);
    m_column->setSpacing(16);
    m_column->addStretch(1);
    setWidget(m_content);
    // Centres the capped content when the viewport is wider than it.
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

SettingsGroup* SettingsPage::addGroup()
{
    auto* group = new SettingsGroup(m_content);
    addWidget(group);
    return group;
}

// On an empty page count() is 1 (the stretch), so the first widget goes in at index 0. After two
// groups count() is 3, and the next widget goes in at 2, still just above the stretch.
void SettingsPage::addWidget(QWidget* widget)
{
    // Before the closing stretch.
    m_column->insertWidget(m_column->count() - 1, widget);
}

} // namespace quillvane
