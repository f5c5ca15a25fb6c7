#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quillvane {

// One group of a grouped form: an optional heading (with room beside it
// for a few controls) above a rounded card that holds the rows. The item
// detail pane and the item form build their sections from it.
class SectionCard : public QWidget
{
    Q_OBJECT

public:
    explicit SectionCard(const QString& title = QString(), QWidget* parent = nullptr);

    // The rows, top to bottom.
    QVBoxLayout* body() const { return m_body; }
    // The heading's row: the title, then whatever is added (right-aligned
    // after a stretch the caller adds).
    QHBoxLayout* heading() const { return m_heading; }
    QLabel* titleLabel() const { return m_title; }

    // A row of the card: `label` in a column of `labelWidth`, then `content`
    // stretched; the caller may add trailing widgets to the returned row.
    // The label lines up with the content's first line.
    QHBoxLayout* addRow(QLabel* label, QWidget* content);
    // The height of a one-line control (a line edit, a button).
    int lineHeight() const;

    static constexpr int labelWidth = 120;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_card = nullptr;
    QHBoxLayout* m_heading = nullptr;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_body = nullptr;
};

} // namespace quillvane
