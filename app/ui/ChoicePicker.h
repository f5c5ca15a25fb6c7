#pragma once

#include "models/PreferenceChoices.h"

#include <QComboBox>

#include <functional>

namespace quillvane {

// A drop-down over a fixed list of numbered options. Its labels come from
// `choices`, asked again when the interface language changes, so they are
// always in the language of the moment. Only the user's pick emits chosen();
// setValue() from the model does not.
class ChoicePicker : public QComboBox
{
    Q_OBJECT

public:
    using Choices = std::function<QList<PreferenceChoice>()>;

    explicit ChoicePicker(Choices choices, QWidget* parent = nullptr);

    // The value of the shown option.
    int value() const;
    // Shows the option with this value; nothing shown when none has it.
    void setValue(int value);
    // Every option's value, in order.
    QList<int> values() const;

signals:
    void chosen(int value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fill();

    Choices m_choices;
};

} // namespace quillvane
