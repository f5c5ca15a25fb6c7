#pragma once

#include "models/PreferenceChoices.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;

namespace quillvane {

// A row of joined buttons of which one is down: the segmented control of
// the Appearance section. Labels come from `choices`, asked again when the
// interface language changes. Only the user's pick emits chosen().
class SegmentedPicker : public QWidget
{
    Q_OBJECT

public:
    using Choices = std::function<QList<PreferenceChoice>()>;

    explicit SegmentedPicker(Choices choices, QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);
    // The button of each option, in order.
    QList<QAbstractButton*> buttons() const;

signals:
    void chosen(int value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void relabel();
    void tint();

    Choices m_choices;
    QButtonGroup* m_group = nullptr;
};

} // namespace quillvane
