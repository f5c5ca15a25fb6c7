/*
 * Fills a combo box from the choices function, with each item's data holding the option's number.
 * It refills on a language change and keeps the shown value. A user's activation becomes
 * chosen(value), and setValue() and fill() block signals so changes made in code emit nothing.
 */
#include "ui/ChoicePicker.h"

#include <QEvent>
#include <QSignalBlocker>

namespace quillvane {

ChoicePicker::ChoicePicker(Choices choices, QWidget* parent)
    : QComboBox(parent)
    , m_choices(std::move(choices))
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fill();
    connect(this, &QComboBox::activated, this, [this](int index) { emit chosen(itemData(index).toInt()); });
}

int ChoicePicker::value() const
{
    return currentData().toInt();
}

void ChoicePicker::setValue(int value)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(findData(value));
}

QList<int> ChoicePicker::values() const
{
    QList<int> all;
    for (int i = 0; i < count(); ++i) {
        all << itemData(i).toInt();
    }
    return all;
}

void ChoicePicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        fill();
    }
    QComboBox::changeEvent(event);
}

void ChoicePicker::fill()
{
    const QSignalBlocker quiet(this);
    const int shown = currentIndex();
    const QVariant shownValue = currentData();
    clear();
    for (const PreferenceChoice& choice : m_choices()) {
        addItem(choice.label, choice.value);
    }
    // If nothing was shown before (index -1), nothing is shown after. Otherwise the old value is
    // looked up again in the new labels, giving -1 if the list no longer has it.
    setCurrentIndex(shown < 0 ? -1 : findData(shownValue));
}

} // namespace quillvane
