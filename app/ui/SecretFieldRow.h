#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QToolButton;

namespace quillvane {

class ItemDetailModel;
class SecretTextView;

// One secret value of the detail pane: its label, the value masked until
// revealed (then in the revealed box), the seconds left before it hides
// again, a reveal button and a copy button. The value comes from the
// detail model each time it is revealed and is overwritten here as soon
// as the model hides it. A reveal still waiting for the password prompt
// shows an hourglass on its disabled button.
class SecretFieldRow : public QWidget
{
    Q_OBJECT

public:
    SecretFieldRow(ItemDetailModel& model, const QString& label, std::string field, std::int64_t slot,
                   QWidget* parent = nullptr);

    // Copies this value (through the item commands, which ask for the
    // password); set by the pane.
    std::function<void()> onCopy;

    const std::string& field() const { return m_field; }
    std::int64_t slot() const { return m_slot; }
    // The label column: the width the label would like, and the one the
    // pane gives every row of a section, so their values line up.
    int labelWidthHint() const;
    void setLabelWidth(int width);

    QToolButton* revealButton() const { return m_reveal; }
    QToolButton* copyButton() const { return m_copy; }
    // The revealed text on screen; empty while masked.
    QString shownValue() const;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    // The value or its mask, and the reveal button for the state.
    void showState();
    void showCountdown();

    ItemDetailModel& m_model;
    QString m_label;
    QLabel* m_name = nullptr;
    std::string m_field;
    std::int64_t m_slot = 0;
    QLabel* m_mask = nullptr;
    SecretTextView* m_value = nullptr;
    QLabel* m_countdown = nullptr;
    QToolButton* m_reveal = nullptr;
    QToolButton* m_copy = nullptr;
};

} // namespace quillvane
